#include "plugins/resource/frame/header_peek.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "plugins/resource/frame/archive_directory.h"

namespace kvl::archive {

namespace {

constexpr uint32_t kPeekBytes = 512;

// One block per process, found by name by each archive plug-in.
struct PeekBlock {
  LONG lock;
  char path[MAX_PATH];
  uint64_t size;
  uint64_t written;
  uint32_t length;
  uint8_t bytes[kPeekBytes];
};

// The block is mapped once per plug-in and stays for the life of the
// process: a plug-in unloaded first leaves it to the others.
PeekBlock* Block() {
  static PeekBlock* block = [] {
    char name[64];
    wsprintfA(name, "Local\\KavrelArchivePeek.%lu", GetCurrentProcessId());
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(PeekBlock), name);
    if (mapping == nullptr) return static_cast<PeekBlock*>(nullptr);
    return static_cast<PeekBlock*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(PeekBlock)));
  }();
  return block;
}

class BlockLock {
 public:
  explicit BlockLock(PeekBlock* block) : block_(block) {
    while (InterlockedCompareExchange(&block_->lock, 1, 0) != 0) Sleep(0);
  }
  ~BlockLock() { InterlockedExchange(&block_->lock, 0); }
  BlockLock(const BlockLock&) = delete;
  BlockLock& operator=(const BlockLock&) = delete;

 private:
  PeekBlock* block_;
};

bool Same(const PeekBlock& block, const FileIdentity& identity) {
  return block.size == identity.size && block.written == identity.written &&
         identity.path == block.path;
}

// The file's first bytes as a reader; notes a read that wants bytes the
// file has beyond them.
class PeekReader : public ByteReader {
 public:
  PeekReader(const uint8_t* bytes, uint32_t length, uint64_t size) : bytes_(bytes), length_(length), size_(size) {}

  size_t ReadAt(uint64_t offset, void* buffer, size_t count) override {
    if (offset >= size_) return 0;
    size_t n = static_cast<size_t>(std::min<uint64_t>(count, size_ - offset));
    if (offset + n > length_) {
      missed_ = true;
      return 0;
    }
    std::memcpy(buffer, bytes_ + offset, n);
    return n;
  }
  uint64_t Size() override { return size_; }
  bool Missed() const { return missed_; }

 private:
  const uint8_t* bytes_;
  uint32_t length_;
  uint64_t size_;
  bool missed_ = false;
};

uint64_t Size64(DWORD high, DWORD low) { return (uint64_t{high} << 32) | low; }

}  // namespace

std::optional<FileIdentity> IdentityOfPath(const char* path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return std::nullopt;
  return FileIdentity{path, Size64(data.nFileSizeHigh, data.nFileSizeLow),
                      Size64(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime)};
}

std::optional<FileIdentity> IdentityOfFile(const char* path, platform::FileHandle file, uint64_t size) {
  // The whole file information would also ask for the file's name, which
  // under Wine is a server round trip; the times are not.
  FILETIME written;
  if (!GetFileTime(reinterpret_cast<HANDLE>(file), nullptr, nullptr, &written)) return std::nullopt;
  return FileIdentity{path, size, Size64(written.dwHighDateTime, written.dwLowDateTime)};
}

bool PeekRulesOut(const FileIdentity& identity, const ArchiveFormat& format) {
  PeekBlock* block = Block();
  if (block == nullptr) return false;
  uint8_t bytes[kPeekBytes];
  uint32_t length = 0;
  {
    BlockLock hold(block);
    if (!Same(*block, identity)) return false;
    length = std::min(block->length, kPeekBytes);
    std::memcpy(bytes, block->bytes, length);
  }
  PeekReader reader(bytes, length, identity.size);
  std::optional<OpenedDirectory> opened = DetectDirectory(reader, format);
  return !reader.Missed() && (!opened || opened->count == 0);
}

void PublishPeek(const FileIdentity& identity, ByteReader& file) {
  PeekBlock* block = Block();
  if (block == nullptr || identity.path.size() >= MAX_PATH) return;
  uint8_t bytes[kPeekBytes];
  size_t length = file.ReadAt(0, bytes, static_cast<size_t>(std::min<uint64_t>(kPeekBytes, identity.size)));
  BlockLock hold(block);
  std::memcpy(block->path, identity.path.c_str(), identity.path.size() + 1);
  block->size = identity.size;
  block->written = identity.written;
  block->length = static_cast<uint32_t>(length);
  std::memcpy(block->bytes, bytes, length);
}

}  // namespace kvl::archive
