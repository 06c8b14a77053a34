#include "plugins/resource/frame/archive_file.h"

#include <algorithm>

namespace kvl::archive {

HANDLE OpenArchiveFile(const char* path) {
  return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                     FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_READONLY, nullptr);
}

size_t FileReader::ReadAt(uint64_t offset, void* buffer, size_t count) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  if (offset > static_cast<uint64_t>(INT64_MAX) || !SetFilePointerEx(file_, at, nullptr, FILE_BEGIN)) return 0;
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    DWORD want = static_cast<DWORD>(std::min<size_t>(count - done, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(file_, out + done, want, &got, nullptr) || got == 0) break;
    done += got;
  }
  return done;
}

uint64_t FileReader::Size() {
  LARGE_INTEGER size;
  return GetFileSizeEx(file_, &size) ? static_cast<uint64_t>(size.QuadPart) : 0;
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
