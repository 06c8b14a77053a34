// The archive file of a listing or a member window: opened as every
// resource plug-in opens files, read at absolute offsets.
#pragma once

#include <optional>

#include "platform/files.h"
#include "plugins/resource/frame/archive_format.h"

namespace kvl::archive {

using platform::FileHandle;
using platform::kNoFile;

// Shared read access, existing files only, read in order. kNoFile with the
// system's error code when the file cannot be opened.
inline FileHandle OpenArchiveFile(const char* path) { return platform::OpenForReading(path); }

class FileReader : public ByteReader {
 public:
  explicit FileReader(FileHandle file) : file_(file) {}
  size_t ReadAt(uint64_t offset, void* buffer, size_t count) override;
  // Asked of the system once: the file does not change while a listing or
  // an Open reads it.
  uint64_t Size() override;
  FileHandle Handle() const { return file_; }

 private:
  FileHandle file_;
  std::optional<uint64_t> size_;
};

// Closes the file when it goes out of scope unless released.
class ArchiveFile {
 public:
  explicit ArchiveFile(const char* path) : file_(OpenArchiveFile(path)), reader_(file_) {}
  ~ArchiveFile();
  ArchiveFile(const ArchiveFile&) = delete;
  ArchiveFile& operator=(const ArchiveFile&) = delete;

  bool IsOpen() const { return file_ != kNoFile; }
  FileReader& Reader() { return reader_; }
  FileHandle Release();

 private:
  FileHandle file_;
  FileReader reader_;
};

}  // namespace kvl::archive
