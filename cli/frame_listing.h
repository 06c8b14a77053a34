// The members of an archive of the frame's types listed as the plug-in's
// ListEntries lists them with AskSelect off (same names, same order), but
// handed over one by one while the directory is read in blocks: memory
// does not grow with the number of members, only with the distinct names
// that bare naming must tell apart.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "plugin/kvl_plugin.h"
#include "plugins/resource/frame/archive_format.h"

namespace kvlcli {

// Calls `member` with each listed member's name and the size Open gives it.
// False, before any call, where ListEntries would return null: the file
// cannot be opened, is not of the format, its count is 0, or no member is
// listed.
bool WalkFrameListing(const ResourceFilePlugin& plugin, const kvl::archive::ArchiveFormat& format,
                      const std::string& path,
                      const std::function<void(const std::string& name, uint32_t size)>& member);

}  // namespace kvlcli
