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
  uint32_t storedCount = 0;  // member count N from the header
  uint64_t start = 0;        // file offset of the first directory entry
  uint64_t dataStart = 0;    // where entry offsets count from, or where back-to-back data begins
};

// How the member name the frame hands out is made and read back.
enum class NameRule {
  DirectoryName,  // the directory name; Open compares it on the name width
  RawSuffix,      // the directory name + ".raw"; Open drops the suffix
  ClusterIndex,   // "%08lX.CLUSFX" of the index; Open reads the index alone
};

struct EntryLayout {
  uint32_t entrySize;
  uint32_t nameOffset;
  uint32_t nameWidth;     // 0: entries carry no name
  uint32_t sizeOffset;
  int32_t dataOffset;     // offset of the member's data offset; -1: data stored back to back
};

struct ArchiveFormat {
  EntryLayout layout;
  NameRule nameRule;
  bool indexOption;  // whether the AddIndex setting applies
  // The directory of a file of this format, or nothing when the file is
  // not of it. A count of 0 is returned only where the format accepts it.
  std::optional<Directory> (*detect)(ByteReader& file);
};

}  // namespace kvl::archive
