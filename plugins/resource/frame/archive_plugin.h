// The archive plug-in frame: what one archive plug-in supplies (its
// descriptor, format, options and dialog values) and the slots the frame
// implements once for all of them. Each plug-in defines ThisArchive() and
// fills its descriptor with ArchiveDescriptor().
#pragma once

#include <windows.h>

#include "plugin/kvl_plugin.h"
#include "plugins/common/plugin_options.h"
#include "plugins/resource/frame/archive_format.h"

namespace kvl::archive {

// The values of one plug-in's "Select" dialog.
struct SelectDialogValues {
  const char* captionFormat;  // "Select files to process from archive: %s"
  int statusBar;
  int progressBar;
  int statusMargin;    // pixels left between the status part and the progress bar
  int tabDivisor;      // the list's tab stop is its client width / this
  int storagePerItem;  // bytes reserved in the list box per member
  const char* readingStatus;
  const char* listLine;  // "%-12s\t%ld KB"
  bool filterBox;
  bool laterSeparator;  // caption file name after the later of '\' and '/'
};

struct ArchivePlugin {
  ResourceFilePlugin* descriptor;
  const ArchiveFormat* format;
  common::OptionsView options;  // "AskSelect", and "AddIndex" where the format has it
  int defaultsButton;
  const char* aboutExtraLine;  // or null
  SelectDialogValues select;
};

// Defined by each archive plug-in.
const ArchivePlugin& ThisArchive();

bool AskSelect();
bool AddIndex();

// A descriptor with the frame's slots (flags 1: an archive plug-in).
ResourceFilePlugin ArchiveDescriptor(const char* description, const char* version, const char* filter,
                                     const char* typeName);

}  // namespace kvl::archive
