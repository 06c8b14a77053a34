/*
 * FileReader serves ByteReader reads and the file size from a platform handle, and ArchiveFile
 * owns that handle, closing it when destroyed unless Release has handed it on.
 */
#include "plugins/resource/frame/archive_file.h"

#include <algorithm>

#include "platform/last_error.h"

namespace kvl::archive {

size_t FileReader::ReadAt(uint64_t offset, void* buffer, size_t count) {
  // Saved so that an end-of-file code left by the reads can be undone below.
  const uint32_t error = platform::LastError();
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    // Requests are cut to at most 2^30 bytes so each count fits the 32-bit argument.
    uint32_t want = static_cast<uint32_t>(std::min<size_t>(count - done, 1u << 30));
    uint32_t got = 0;
    // A failure or a zero-byte read stops the loop; the bytes read so far are still returned.
    if (!platform::ReadAt(file_, offset + done, out + done, want, &got) || got == 0) break;
    done += got;
  }
  // The end of the file is no failure the caller should see.
  if (platform::LastError() == platform::CodeOf(platform::SystemError::kEndOfFile)) platform::SetLastErrorCode(error);
  return done;
}

uint64_t FileReader::Size() {
  // A failed size query is cached as 0, so later calls also return 0.
  if (!size_) size_ = platform::FileSize(file_).value_or(0);
  return *size_;
}

ArchiveFile::~ArchiveFile() {
  if (IsOpen()) platform::CloseFile(file_);
}

FileHandle ArchiveFile::Release() {
  FileHandle file = file_;
  file_ = kNoFile;
  return file;
}

}  // namespace kvl::archive
