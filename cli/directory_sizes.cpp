#include "cli/directory_sizes.h"

#include <cstring>

#include "plugins/resource/cluarc/clu_format.h"
#include "plugins/resource/dsndarc/dsnd_format.h"
#include "plugins/resource/frame/archive_file.h"
#include "plugins/resource/frame/member_index.h"
#include "plugins/resource/grparc/grp_format.h"
#include "plugins/resource/wadarc/wad_format.h"

namespace kvlcli {

namespace {

using kvl::archive::ArchiveFormat;

const ArchiveFormat* FormatOf(const ResourceFilePlugin* plugin) {
  const struct {
    const char* type;
    const ArchiveFormat& format;
  } known[] = {{"GRP", kvl::archive::kGrpFormat},
               {"WAD", kvl::archive::kWadFormat},
               {"DSND", kvl::archive::kDsndFormat},
               {"CLU", kvl::archive::kCluFormat}};
  if (plugin == nullptr || plugin->TypeName == nullptr) return nullptr;
  for (const auto& k : known) {
    if (std::strcmp(plugin->TypeName, k.type) == 0) return &k.format;
  }
  return nullptr;
}

}  // namespace

struct DirectorySizes::Directory {
  Directory(const char* path, const ArchiveFormat& f) : file(path), format(f) {}
  kvl::archive::ArchiveFile file;
  const ArchiveFormat& format;
  kvl::archive::OpenedDirectory opened;
  kvl::archive::MemberIndex index;
};

DirectorySizes::DirectorySizes(const ResourceFilePlugin* plugin, const std::string& path) {
  const ArchiveFormat* format = FormatOf(plugin);
  if (format == nullptr) return;
  auto d = std::make_unique<Directory>(path.c_str(), *format);
  if (!d->file.IsOpen()) return;
  std::optional<kvl::archive::OpenedDirectory> opened = DetectDirectory(d->file.Reader(), *format);
  if (!opened) return;
  d->opened = *opened;
  d->index = kvl::archive::MemberIndex::Build(d->file.Reader(), *format, d->opened);
  d_ = std::move(d);
}

DirectorySizes::~DirectorySizes() = default;

bool DirectorySizes::Known() const { return d_ != nullptr; }

long long DirectorySizes::SizeOf(const std::string& member) const {
  kvl::archive::FindResult found =
      kvl::archive::FindMember(d_->file.Reader(), d_->format, d_->opened, member, &d_->index);
  if (found.status != kvl::archive::FindStatus::Found) return -1;
  return kvl::archive::ToWindow32(found.member)->size;
}

}  // namespace kvlcli
