// What an archive format tells the archive frame: how to find its directory
// and how one directory entry is laid out. Platform-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kvl::archive {

// Random-access reading of the archive file.
class ByteReader {
 public:
  virtual ~ByteReader() = default;
  // Reads up to `count` bytes at `offset`; returns the number read (fewer
  // at the end of the file, 0 on failure).
  virtual size_t ReadAt(uint64_t offset, void* buffer, size_t count) = 0;
  virtual uint64_t Size() = 0;
};

// Where a format's directory lies, as its header says.
struct Directory {
  uint32_t stored_count = 0;  // member count N from the header
  uint64_t start = 0;        // file offset of the first directory entry
  uint64_t data_start = 0;    // where entry offsets count from, or where back-to-back data begins
};

// How the member name the frame hands out is made and read back.
enum class NameRule {
  kDirectoryName,  // the directory name; Open compares it on the name width
  kRawSuffix,      // the directory name + ".raw"; Open drops the suffix
  kClusterIndex,   // "%08lX.CLUSFX" of the index; Open reads the index alone
};

struct EntryLayout {
  uint32_t entry_size;
  uint32_t name_offset;
  uint32_t name_width;     // 0: entries carry no name
  uint32_t size_offset;
  int32_t data_offset;     // offset of the member's data offset; -1: data stored back to back
};

struct ArchiveFormat {
  EntryLayout layout;
  NameRule name_rule;
  bool index_option;  // whether the AddIndex setting applies
  // The directory of a file of this format, or nothing when the file is
  // not of it. A count of 0 is returned only where the format accepts it.
  std::optional<Directory> (*detect)(ByteReader& file);
};

}  // namespace kvl::archive
