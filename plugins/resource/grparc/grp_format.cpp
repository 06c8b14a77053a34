// A 12-byte signature and the entry count; 16-byte entries (12-character
// name, size) from offset 16; the data follows the directory, members back
// to back in directory order.
#include "plugins/resource/grparc/grp_format.h"

#include <cstring>

#include "plugins/common/little_endian.h"

namespace kvl::archive {

namespace {

constexpr char kSignature[] = "Quillowmarsh";

std::optional<Directory> DetectGrp(ByteReader& file) {
  uint8_t header[16];
  if (file.ReadAt(0, header, sizeof header) != sizeof header) return std::nullopt;
  if (std::memcmp(header, kSignature, 12) != 0) return std::nullopt;
  uint32_t count = common::LoadLe32(header + 12);
  if (count == 0) return std::nullopt;
  return Directory{count, 16, 16 * (uint64_t{count} + 1)};
}

}  // namespace

const ArchiveFormat kGrpFormat = {{16, 0, 12, 12, -1}, NameRule::kDirectoryName, true, DetectGrp};

}  // namespace kvl::archive
