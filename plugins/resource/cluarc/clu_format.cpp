// The member count, the signature FF F0 FF F0 and 8-byte entries (data
// offset, size) from offset 8. Members have no names.
#include "plugins/resource/cluarc/clu_format.h"

#include "plugins/common/little_endian.h"

namespace kvl::archive {

namespace {

std::optional<Directory> DetectClu(ByteReader& file) {
  uint8_t header[8];
  if (file.ReadAt(0, header, sizeof header) != sizeof header) return std::nullopt;
  if (common::LoadLe32(header + 4) != 0xF0FFF0FFu) return std::nullopt;
  uint32_t count = common::LoadLe32(header);
  if (count == 0) return std::nullopt;
  return Directory{count, 8, 0};
}

}  // namespace

const ArchiveFormat kCluFormat = {{8, 0, 0, 4, 0}, NameRule::kClusterIndex, false, DetectClu};

}  // namespace kvl::archive
