// What kvlcli knows of the archive plug-ins built on the archive frame
// (GRP, WAD, DSND, CLU): their format, and the AddIndex setting the
// plug-in itself reads.
#pragma once

#include "plugin/kvl_plugin.h"
#include "plugins/resource/frame/archive_format.h"

namespace kvlcli {

// The frame format of the plug-in's resource type; null for other plug-ins.
const kvl::archive::ArchiveFormat* FrameFormatOf(const ResourceFilePlugin* plugin);

// The plug-in's AddIndex setting, read from its INI section as its Init
// reads it (on without an INI file or key; off only for "off").
bool AddIndexOf(const ResourceFilePlugin& plugin);

}  // namespace kvlcli
