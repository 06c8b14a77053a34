/*
 * Shares one open archive file among listings and member handles, with reference counts kept under
 * a single registry lock. AcquireArchive returns an archive that a held list keeps open, found by
 * exact path, or else opens a new one that stays outside the registry. HoldForList puts an archive
 * in the registry with a reference of its own, and ReleaseList takes it out again. ReleaseArchive
 * deletes the archive, closing its file, when the count reaches zero. Reads go through a
 * per-archive lock because all readers share one file position, and the member index is made once
 * under its own lock.
 */
#include "plugins/resource/frame/shared_archive.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/last_error.h"
#include "plugins/resource/frame/index_cache.h"

namespace kvl::archive {

namespace {

// The lists that keep their archives open. Guards every reference count.
struct HeldLists {
  std::mutex lock;
  std::vector<std::pair<const ArchiveEntry*, SharedArchive*>> lists;
};

HeldLists& Held() {
  static HeldLists held;
  return held;
}

SharedArchive* FindHeld(const std::vector<std::pair<const ArchiveEntry*, SharedArchive*>>& lists,
                        const char* path) {
  for (const auto& [head, archive] : lists) {
    // Paths compare as exact strings, so the same file named in another letter case gets a second
    // archive.
    if (archive->Path() == path) return archive;
  }
  return nullptr;
}

}  // namespace

SharedArchive::SharedArchive(std::string path, FileHandle file) : path_(std::move(path)), reader_(file) {
  reader_.Size();  // asked now, while no other thread reads
}

SharedArchive::~SharedArchive() { platform::CloseFile(reader_.Handle()); }

bool SharedArchive::ReadSome(uint64_t offset, void* buffer, uint32_t count, uint32_t* got) {
  std::lock_guard<std::mutex> hold(read_lock_);
  return platform::ReadAt(reader_.Handle(), offset, buffer, count, got);
}

size_t SharedArchive::ReadAt(uint64_t offset, void* buffer, size_t count) {
  std::lock_guard<std::mutex> hold(read_lock_);
  return reader_.ReadAt(offset, buffer, count);
}

std::shared_ptr<const MemberIndex> SharedArchive::Index(const ArchiveFormat& format) {
  if (!opened_) return nullptr;
  std::lock_guard<std::mutex> hold(index_lock_);
  // A null result from IndexOf leaves index_ null, so the next call tries again.
  if (index_ == nullptr) index_ = IndexOf(path_.c_str(), reader_.Handle(), *this, format, *opened_);
  return index_;
}

SharedArchive* AcquireArchive(const char* path, const ArchiveFormat& format) {
  HeldLists& held = Held();
  {
    std::lock_guard<std::mutex> hold(held.lock);
    if (SharedArchive* archive = FindHeld(held.lists, path)) {
      ++archive->references_;
      return archive;
    }
  }
  // The registry lock is released before the file is opened, so a slow open does not hold up other
  // callers.
  FileHandle file = OpenArchiveFile(path);
  if (file == kNoFile) return nullptr;
  std::unique_ptr<SharedArchive> archive;
  try {
    archive = std::make_unique<SharedArchive>(path, file);
  } catch (...) {
    // make_unique can throw while allocating or copying the path. No archive owns the handle yet,
    // so it is closed here.
    platform::CloseFile(file);
    return nullptr;
  }
  // No other thread can reach a fresh archive yet, so the directory is detected through its own
  // ByteReader while no other reader exists.
  archive->opened_ = DetectDirectory(*archive, format);
  return archive.release();
}

void AddReference(SharedArchive* archive) {
  std::lock_guard<std::mutex> hold(Held().lock);
  ++archive->references_;
}

void ReleaseArchive(SharedArchive* archive) {
  // Closing the file in the destructor could overwrite the system error code that the caller still
  // reports.
  platform::KeepLastError keep;
  bool last = false;
  {
    std::lock_guard<std::mutex> hold(Held().lock);
    last = --archive->references_ == 0;
  }
  // The delete runs outside the registry lock, so closing the file does not block the registry.
  if (last) delete archive;
}

void HoldForList(const ArchiveEntry* head, SharedArchive* archive) {
  HeldLists& held = Held();
  std::lock_guard<std::mutex> hold(held.lock);
  // The same archive may be held for several heads, and each entry adds a reference of its own.
  held.lists.emplace_back(head, archive);
  ++archive->references_;
}

void ReleaseList(const ArchiveEntry* head) {
  HeldLists& held = Held();
  SharedArchive* archive = nullptr;
  {
    std::lock_guard<std::mutex> hold(held.lock);
    auto it = std::find_if(held.lists.begin(), held.lists.end(), [&](const auto& l) { return l.first == head; });
    // A head that is unknown or already released changes nothing.
    if (it == held.lists.end()) return;
    archive = it->second;
    held.lists.erase(it);
  }
  ReleaseArchive(archive);
}

}  // namespace kvl::archive
