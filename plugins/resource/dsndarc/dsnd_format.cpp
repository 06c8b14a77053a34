// DSND sound files ("DSND", count at offset 8, entries from 12) and PIG
// files (bitmap count A, sound count N, 17-byte bitmap headers, then the
// sound entries). A PIG is recognised only when its last sound ends exactly
// at the end of the file. Sound entries are 20 bytes: 8-character name,
// unused word, stored size, offset from the data area, which follows the
// directory.
#include "plugins/resource/dsndarc/dsnd_format.h"

#include <cstring>

#include "plugins/common/little_endian.h"

namespace kvl::archive {

namespace {

constexpr uint32_t kEntrySize = 20;

Directory WithDataArea(uint32_t count, uint64_t start) {
  return Directory{count, start, start + uint64_t{kEntrySize} * count};
}

// All arithmetic in 64 bits, so that no count or offset can wrap around
// to make an unrelated file match.
std::optional<Directory> DetectPig(ByteReader& file) {
  uint8_t header[8];
  if (file.ReadAt(0, header, sizeof header) != sizeof header) return std::nullopt;
  uint32_t bitmaps = common::LoadLe32(header);
  uint32_t sounds = common::LoadLe32(header + 4);
  if (sounds == 0) return std::nullopt;
  uint64_t directory = 8 + uint64_t{17} * bitmaps;
  uint8_t last[kEntrySize];
  uint64_t lastAt = directory + uint64_t{kEntrySize} * (sounds - 1);
  if (file.ReadAt(lastAt, last, sizeof last) != sizeof last) return std::nullopt;
  Directory d = WithDataArea(sounds, directory);
  if (d.data_start + common::LoadLe32(last + 16) + common::LoadLe32(last + 12) != file.Size()) return std::nullopt;
  return d;
}

std::optional<Directory> DetectDsnd(ByteReader& file) {
  uint8_t header[12];
  if (file.ReadAt(0, header, sizeof header) != sizeof header) return std::nullopt;
  if (std::memcmp(header, "DSND", 4) != 0) return DetectPig(file);
  uint32_t count = common::LoadLe32(header + 8);
  if (count == 0) return std::nullopt;
  return WithDataArea(count, 12);
}

}  // namespace

const ArchiveFormat kDsndFormat = {{kEntrySize, 0, 8, 12, 16}, NameRule::kRawSuffix, true, DetectDsnd};

}  // namespace kvl::archive
