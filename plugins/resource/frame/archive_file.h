// The archive file of a listing or a member window: opened as every
// resource plug-in opens files, read at absolute offsets.
#pragma once

#include <windows.h>

#include <optional>

#include "plugins/resource/frame/archive_format.h"

namespace kvl::archive {

// Generic read, shared read access, existing files only, sequential-scan
// hint, read-only attribute. INVALID_HANDLE_VALUE with the system's error
// code when the file cannot be opened.
HANDLE OpenArchiveFile(const char* path);

// Moves the file pointer to `offset` and reads there: the system read's
// result, `got` the bytes read. The file pointer ends behind them.
BOOL ReadFileAt(HANDLE file, uint64_t offset, void* buffer, DWORD count, DWORD* got);

class FileReader : public ByteReader {
 public:
  explicit FileReader(HANDLE file) : file_(file) {}
  size_t ReadAt(uint64_t offset, void* buffer, size_t count) override;
  // Asked of the system once: the file does not change while a listing or
  // an Open reads it.
  uint64_t Size() override;
  HANDLE Handle() const { return file_; }

 private:
  HANDLE file_;
  std::optional<uint64_t> size_;
};

// Closes the file when it goes out of scope unless released.
class ArchiveFile {
 public:
  explicit ArchiveFile(const char* path) : file_(OpenArchiveFile(path)), reader_(file_) {}
  ~ArchiveFile();
  ArchiveFile(const ArchiveFile&) = delete;
  ArchiveFile& operator=(const ArchiveFile&) = delete;

  bool IsOpen() const { return file_ != INVALID_HANDLE_VALUE; }
  FileReader& Reader() { return reader_; }
  HANDLE Release();

 private:
  HANDLE file_;
  FileReader reader_;
};

}  // namespace kvl::archive
