#include "plugins/resource/frame/archive_file.h"

#include <algorithm>

namespace kvl::archive {

HANDLE OpenArchiveFile(const char* path) {
  return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                     FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_READONLY, nullptr);
}

// Each read names its offset (one system call instead of a move and a
// read); the file pointer ends behind the bytes read, as after a move and a
// read.
size_t FileReader::ReadAt(uint64_t offset, void* buffer, size_t count) {
  if (offset > static_cast<uint64_t>(INT64_MAX)) return 0;
  const DWORD error = GetLastError();
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    uint64_t at = offset + done;
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD want = static_cast<DWORD>(std::min<size_t>(count - done, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(file_, out + done, want, &got, &where) || got == 0) break;
    done += got;
  }
  // The end of the file is no failure the caller should see.
  if (GetLastError() == ERROR_HANDLE_EOF) SetLastError(error);
  return done;
}

uint64_t FileReader::Size() {
  if (!size_) {
    LARGE_INTEGER size;
    size_ = GetFileSizeEx(file_, &size) ? static_cast<uint64_t>(size.QuadPart) : 0;
  }
  return *size_;
}

ArchiveFile::~ArchiveFile() {
  if (IsOpen()) CloseHandle(file_);
}

HANDLE ArchiveFile::Release() {
  HANDLE file = file_;
  file_ = INVALID_HANDLE_VALUE;
  return file;
}

}  // namespace kvl::archive
