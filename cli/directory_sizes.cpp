#include "cli/directory_sizes.h"

#include <cstring>
#include <exception>
#include <vector>

#include "cli/frame_archive.h"
#include "plugins/resource/frame/archive_file.h"
#include "plugins/resource/frame/member_index.h"

namespace kvlcli {

namespace {

using kvl::archive::ArchiveFormat;

// The archive with its directory held in memory: every lookup reads
// entries, and a read of the file per entry costs a system call.
class HeldDirectory final : public kvl::archive::ByteReader {
 public:
  explicit HeldDirectory(kvl::archive::FileReader& file) : file_(file) {}

  // Reads `size` bytes from `from` into memory; false (reads then go to the
  // file) when they cannot be held or read.
  bool Hold(uint64_t from, uint64_t size) {
    try {
      bytes_.resize(static_cast<size_t>(size));
    } catch (const std::exception&) {
      return false;
    }
    from_ = from;
    if (file_.ReadAt(from, bytes_.data(), bytes_.size()) == bytes_.size()) return true;
    bytes_.clear();
    return false;
  }

  size_t ReadAt(uint64_t offset, void* buffer, size_t count) override {
    if (offset < from_ || offset - from_ > bytes_.size() || count > bytes_.size() - (offset - from_)) {
      return file_.ReadAt(offset, buffer, count);
    }
    if (count != 0) std::memcpy(buffer, bytes_.data() + (offset - from_), count);
    return count;
  }
  uint64_t Size() override { return file_.Size(); }

 private:
  kvl::archive::FileReader& file_;
  uint64_t from_ = 0;
  std::vector<uint8_t> bytes_;
};

}  // namespace

struct DirectorySizes::Directory {
  Directory(const char* path, const ArchiveFormat& f) : file(path), held(file.Reader()), format(f) {}
  kvl::archive::ArchiveFile file;
  HeldDirectory held;
  const ArchiveFormat& format;
  kvl::archive::OpenedDirectory opened;
  std::shared_ptr<const kvl::archive::MemberIndex> index;  // null: lookups walk
};

DirectorySizes::DirectorySizes(const ResourceFilePlugin* plugin, const std::string& path) {
  const ArchiveFormat* format = FrameFormatOf(plugin);
  if (format == nullptr) return;
  auto d = std::make_unique<Directory>(path.c_str(), *format);
  if (!d->file.IsOpen()) return;
  std::optional<kvl::archive::OpenedDirectory> opened = DetectDirectory(d->file.Reader(), *format);
  if (!opened) return;
  d->opened = *opened;
  // The entries that fit in the file, so no larger than the file.
  d->held.Hold(opened->directory.start, uint64_t{opened->count} * format->layout.entry_size);
  d->index = kvl::archive::MemberIndex::Build(d->held, *format, d->opened);
  d_ = std::move(d);
}

DirectorySizes::~DirectorySizes() = default;

bool DirectorySizes::Known() const { return d_ != nullptr; }

long long DirectorySizes::SizeOf(const std::string& member) const {
  kvl::archive::FindResult found =
      kvl::archive::FindMember(d_->held, d_->format, d_->opened, member, d_->index.get());
  if (found.status != kvl::archive::FindStatus::kFound) return -1;
  return kvl::archive::ToWindow32(found.member)->size;
}

}  // namespace kvlcli
