// "IWAD" or "PWAD", the lump count and the directory offset; 16-byte
// directory entries (data offset, size, 8-character name) anywhere in the
// file. A count of 0 is accepted here; listing refuses it.
#include "plugins/resource/wadarc/wad_format.h"

#include <cstring>

#include "plugins/common/little_endian.h"

namespace kvl::archive {

namespace {

std::optional<Directory> DetectWad(ByteReader& file) {
  uint8_t header[12];
  if (file.ReadAt(0, header, sizeof header) != sizeof header) return std::nullopt;
  if (std::memcmp(header, "IWAD", 4) != 0 && std::memcmp(header, "PWAD", 4) != 0) return std::nullopt;
  return Directory{common::LoadLe32(header + 4), common::LoadLe32(header + 8), 0};
}

}  // namespace

const ArchiveFormat kWadFormat = {{16, 8, 8, 4, 0}, NameRule::kDirectoryName, true, DetectWad};

}  // namespace kvl::archive
