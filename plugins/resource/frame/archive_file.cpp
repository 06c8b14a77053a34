#include "plugins/resource/frame/archive_file.h"

#include <algorithm>

namespace kvl::archive {

HANDLE OpenArchiveFile(const char* path) {
  return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                     FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_READONLY, nullptr);
}

BOOL ReadFileAt(HANDLE file, uint64_t offset, void* buffer, DWORD count, DWORD* got) {
  *got = 0;
  if (offset > static_cast<uint64_t>(INT64_MAX)) return FALSE;
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  // A read that names its offset would be one call, but under Wine it costs
  // a server round trip; a move and a read do not.
  if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) return FALSE;
  return ReadFile(file, buffer, count, got, nullptr);
}

size_t FileReader::ReadAt(uint64_t offset, void* buffer, size_t count) {
  const DWORD error = GetLastError();
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    DWORD want = static_cast<DWORD>(std::min<size_t>(count - done, 1u << 30));
    DWORD got = 0;
    if (!ReadFileAt(file_, offset + done, out + done, want, &got) || got == 0) break;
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
