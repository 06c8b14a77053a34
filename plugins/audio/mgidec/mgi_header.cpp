#include "plugins/audio/mgidec/mgi_header.h"

#include <algorithm>
#include <cstring>

#include "plugins/audio/frame/byte_reader.h"
#include "plugins/common/little_endian.h"
#include "plugins/common/mul_div.h"

namespace kvl::mgidec {
namespace {

constexpr uint8_t kMagic[4] = {0x8F, 0xC2, 0x35, 0x3F};

// One pass of the search: pairs (a, b) of 32-bit values read 8 bytes at a
// time from `from`. A pair below both bounds only raises m, the largest b
// seen; a larger a is a candidate count, accepted when it exceeds m and
// the first descriptor's start b lies right after a table of a
// descriptors at the pair's position (each test switched by its check).
// A refused candidate at or above bound B ends the search.
std::optional<uint32_t> SearchFrom(audio::ByteSource& source, uint32_t from, const MgiHeader& header,
                                   const MgiChecks& checks) {
  audio::ByteReader reader(source, from);
  uint64_t m = 0;
  uint8_t pair[8];
  for (;;) {
    uint64_t p = reader.Position();
    if (reader.Read(pair, 8) < 8) return std::nullopt;
    int32_t a = int32_t(common::LoadLe32(pair));
    uint32_t b = common::LoadLe32(pair + 4);
    if (a <= 0 || b == 0) continue;
    if (uint32_t(a) < header.bound_a && uint32_t(a) < header.bound_b) {
      m = std::max<uint64_t>(m, b);
      continue;
    }
    bool refused = (checks.section_count && uint64_t(a) <= m) ||
                   (checks.data_start && uint64_t(b) != p + 4 + uint64_t(kMgiDescriptorSize) * uint32_t(a));
    if (!refused) return uint32_t(p);
    if (uint32_t(a) >= header.bound_b) return std::nullopt;
    m = std::max<uint64_t>(m, b);
  }
}

uint32_t SectionLength(uint32_t start, uint32_t next) { return next > start ? next - start : 0; }

// The record of a section of `length` bytes that decodes to `decoded`
// bytes: 28 frames (112 bytes) per 30-byte EA ADPCM block, then PCM as
// stored, so 82 x PCM = 112 x length - 30 x decoded.
MgiSection DeriveSection(uint32_t start, uint32_t length, uint32_t decoded) {
  if (decoded == 0) return {start, 0, 0, 0};  // the end marker: nothing to play
  int64_t pcm = (int64_t(112) * length - int64_t(30) * decoded) / 82;
  pcm = std::clamp<int64_t>(pcm, 0, length);
  return {start, length - uint32_t(pcm), uint32_t(pcm), decoded};
}

}  // namespace

std::optional<uint32_t> FindMgiTable(audio::ByteSource& source, const MgiHeader& header, const MgiChecks& checks) {
  // Tables lie on 8-byte steps from the header's end.
  return SearchFrom(source, kMgiHeaderSize, header, checks);
}

std::optional<MgiHeader> ReadMgiHeader(audio::ByteSource& source, uint32_t known_table, const MgiChecks& checks) {
  uint8_t bytes[kMgiHeaderSize];
  if (!source.SeekTo(0) || source.Read(bytes, kMgiHeaderSize) < kMgiHeaderSize) return std::nullopt;
  if (std::memcmp(bytes, kMagic, 4) != 0) return std::nullopt;
  if (checks.unknown1 && common::LoadLe32(bytes + 4) != 0) return std::nullopt;
  if (checks.unknown2 && common::LoadLe32(bytes + 12) != 0) return std::nullopt;
  MgiHeader header;
  header.bound_a = common::LoadLe32(bytes + 8);
  header.bound_b = common::LoadLe32(bytes + 16);
  if (known_table != 0) {
    header.table_position = known_table;
  } else {
    std::optional<uint32_t> found = FindMgiTable(source, header, checks);
    if (!found) return std::nullopt;
    header.table_position = *found;
  }
  uint8_t count[4];
  if (!source.SeekTo(header.table_position) || source.Read(count, 4) < 4) return std::nullopt;
  header.count = common::LoadLe32(count);
  if (header.count == 0) return std::nullopt;
  return header;
}

bool MgiTableFits(audio::ByteSource& source, const MgiHeader& header) {
  uint64_t end = uint64_t(header.table_position) + 4 + uint64_t(kMgiDescriptorSize) * header.count;
  return end <= source.Size();
}

MgiTableResult ReadMgiSections(audio::ByteSource& source, const MgiHeader& header, const MgiChecks& checks,
                               MgiSection* sections, uint64_t* decoded_total) {
  if (!MgiTableFits(source, header)) return MgiTableResult::kUnreadable;
  uint64_t first = uint64_t(header.table_position) + 4;
  uint32_t size = source.Size();
  audio::ByteReader reader(source, uint32_t(first));
  uint64_t total = 0;
  uint8_t d[kMgiDescriptorSize], next[kMgiDescriptorSize];
  if (reader.Read(d, sizeof d) < sizeof d) return MgiTableResult::kUnreadable;
  for (uint32_t i = 0; i < header.count; ++i) {
    bool last = i + 1 == header.count;
    if (!last && reader.Read(next, sizeof next) < sizeof next) return MgiTableResult::kUnreadable;
    uint32_t start = common::LoadLe32(d);
    uint32_t index = common::LoadLe32(d + 4);
    uint32_t decoded = common::LoadLe32(d + 8);
    if (last && checks.last_section && (index != 0 || decoded != 0)) return MgiTableResult::kRejected;
    if (!last && checks.indices && index >= header.bound_a) return MgiTableResult::kRejected;
    uint32_t end = last ? size : common::LoadLe32(next);
    if (sections != nullptr) sections[i] = DeriveSection(start, SectionLength(start, end), decoded);
    total += decoded;
    std::memcpy(d, next, sizeof d);
  }
  if (decoded_total != nullptr) *decoded_total = total;
  return MgiTableResult::kAccepted;
}

std::optional<uint32_t> ReadMgiAudioEnd(audio::ByteSource& source, const MgiHeader& header) {
  uint64_t at = uint64_t(header.table_position) + 4 + uint64_t(kMgiDescriptorSize) * (header.count - 1);
  uint8_t start[4];
  if (at > 0xFFFFFFFFu || !source.SeekTo(uint32_t(at)) || source.Read(start, 4) < 4) return std::nullopt;
  return common::LoadLe32(start);
}

uint32_t MgiTimeMs(uint64_t decoded_total) {
  constexpr uint64_t kBytesPerSecond = uint64_t(kMgiSampleRate) * kMgiChannels * kMgiBits / 8;
  return common::TimeMs(decoded_total, kBytesPerSecond);
}

}  // namespace kvl::mgidec
