// The member selection dialog ("Select"): the user picks members from the
// archive's directory; OK returns their entries, Cancel null.
#pragma once

#include "plugin/kvl_plugin.h"
#include "plugins/resource/frame/archive_directory.h"
#include "plugins/resource/frame/archive_plugin.h"

namespace kvl::archive {

// Runs the dialog modally, owned by the active window. Null when
// cancelled, when nothing was selected, or when the directory cannot be
// held or read.
ArchiveEntry* RunSelectionDialog(const ArchivePlugin& plugin, const char* path, ByteReader& file,
                                 const OpenedDirectory& opened);

}  // namespace kvl::archive
