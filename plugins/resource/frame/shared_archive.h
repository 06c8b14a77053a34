// An archive file opened for listings and member handles. Opening a file
// costs far more than reading a member's directory entry (under Wine two
// server round trips, about 0.2 ms), and adding an archive's members to a
// list opens the archive once per member right after listing it. So a
// listing keeps its archive open, with its directory found and its member
// index, until the entry list is freed, and members opened from that path
// meanwhile read that one file, each at a position of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "plugin/kvl_plugin.h"
#include "plugins/resource/frame/archive_directory.h"
#include "plugins/resource/frame/archive_file.h"
#include "plugins/resource/frame/member_index.h"

namespace kvl::archive {

class SharedArchive final : public ByteReader {
 public:
  SharedArchive(std::string path, FileHandle file);
  ~SharedArchive() override;
  SharedArchive(const SharedArchive&) = delete;
  SharedArchive& operator=(const SharedArchive&) = delete;

  // Reads at `offset` as one move and one read, which no other handle's
  // read comes between; fewer bytes at the end of the file, 0 on failure.
  size_t ReadAt(uint64_t offset, void* buffer, size_t count) override;
  // ReadAt with the system read's own result and count.
  bool ReadSome(uint64_t offset, void* buffer, uint32_t count, uint32_t* got);
  uint64_t Size() override { return reader_.Size(); }

  const std::string& Path() const { return path_; }
  FileHandle Handle() const { return reader_.Handle(); }
  // The format's directory, found once when the archive was opened;
  // nothing when the file is not of the format.
  const std::optional<OpenedDirectory>& Opened() const { return opened_; }
  // The member index, made on first use (null when it cannot be made).
  std::shared_ptr<const MemberIndex> Index(const ArchiveFormat& format);

 private:
  friend SharedArchive* AcquireArchive(const char* path, const ArchiveFormat& format);
  friend void AddReference(SharedArchive* archive);
  friend void ReleaseArchive(SharedArchive* archive);
  friend void HoldForList(const ArchiveEntry* head, SharedArchive* archive);

  std::string path_;
  FileReader reader_;  // owns the file
  std::optional<OpenedDirectory> opened_;
  std::mutex read_lock_;  // the file pointer is shared by every reader
  std::mutex index_lock_;
  std::shared_ptr<const MemberIndex> index_;
  long references_ = 1;  // changed under the registry's lock
};

// The archive at `path` with one reference for the caller: the one a held
// list keeps open, or the file opened now (as Open opens archives) with
// the format's directory detected. Null when the file cannot be opened
// (the system's error code stays) or memory runs out.
SharedArchive* AcquireArchive(const char* path, const ArchiveFormat& format);
void AddReference(SharedArchive* archive);
// Drops a reference; the last one closes the file. Keeps the error code.
void ReleaseArchive(SharedArchive* archive);

// Keeps `archive` open (a reference of its own) until the list starting at
// `head` is freed with ReleaseList.
void HoldForList(const ArchiveEntry* head, SharedArchive* archive);
void ReleaseList(const ArchiveEntry* head);

// Releases the reference it holds when it goes out of scope.
class ArchiveReference {
 public:
  explicit ArchiveReference(SharedArchive* archive) : archive_(archive) {}
  ~ArchiveReference() {
    if (archive_ != nullptr) ReleaseArchive(archive_);
  }
  ArchiveReference(const ArchiveReference&) = delete;
  ArchiveReference& operator=(const ArchiveReference&) = delete;
  SharedArchive* operator->() const { return archive_; }
  SharedArchive* get() const { return archive_; }

 private:
  SharedArchive* archive_;
};

}  // namespace kvl::archive
