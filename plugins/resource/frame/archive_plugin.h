// The archive plug-in frame: what one archive plug-in supplies (its
// descriptor, format, options and dialog values) and the slots the frame
// implements once for all of them. Each plug-in defines ThisArchive() and
// fills its descriptor with ArchiveDescriptor().
#pragma once

#include "plugin/kvl_plugin.h"
#include "plugins/common/plugin_options.h"
#include "plugins/resource/frame/archive_format.h"

namespace kvl::archive {

// The values of one plug-in's "Select" dialog.
struct SelectDialogValues {
  const char* caption_format;  // "Select files to process from archive: %s"
  int status_bar;
  int progress_bar;
  int status_margin;    // pixels left between the status part and the progress bar
  int tab_divisor;      // the list's tab stop is its client width / this
  int storage_per_item;  // bytes reserved in the list box per member
  const char* reading_status;
  const char* list_line;  // "%-12s\t%ld KB"
  bool filter_box;
  bool later_separator;  // caption file name after the later of '\' and '/'
};

struct ArchivePlugin {
  ResourceFilePlugin* descriptor;
  const ArchiveFormat* format;
  common::OptionsView options;  // "AskSelect", and "AddIndex" where the format has it
  int defaults_button;
  const char* about_extra_line;  // or null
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
