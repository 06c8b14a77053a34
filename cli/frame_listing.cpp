#include "cli/frame_listing.h"

#include <optional>

#include "cli/frame_archive.h"
#include "plugins/resource/frame/archive_directory.h"
#include "plugins/resource/frame/archive_file.h"

namespace kvlcli {

bool WalkFrameListing(const ResourceFilePlugin& plugin, const kvl::archive::ArchiveFormat& format,
                      const std::string& path,
                      const std::function<void(const std::string& name, uint32_t size)>& member) {
  kvl::archive::ArchiveFile file(path.c_str());
  if (!file.IsOpen()) return false;
  std::optional<kvl::archive::OpenedDirectory> opened = kvl::archive::DetectDirectory(file.Reader(), format);
  if (!opened || opened->count == 0) return false;
  kvl::archive::MemberNamer namer(format, AddIndexOf(plugin));
  bool any = false;
  // A listed member's name opens that very member (the namer adds the index
  // wherever the bare name would find another), so Open's size is the
  // member's own window.
  kvl::archive::WalkListedMembers(file.Reader(), format, *opened, [&](const kvl::archive::Member& m) {
    member(namer.Name(m), kvl::archive::ToWindow32(m)->size);
    any = true;
    return true;
  });
  return any;
}

}  // namespace kvlcli
