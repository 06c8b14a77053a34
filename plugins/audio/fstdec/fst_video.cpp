/*
 * Reads and checks the 32-byte header, loads the table of 6-byte frame entries, and derives the
 * lead-in, playing time and item length from them. ReadFstHeader leaves the source just after the
 * header, so ReadFstTable must be called directly after it. FstTable, FstLeadIn and FstTimeMs all
 * index the buffer that ReadFstTable returns.
 */
#include "plugins/audio/fstdec/fst_video.h"

#include <cstdlib>
#include <cstring>

#include "plugins/common/little_endian.h"
#include "plugins/common/mul_div.h"

namespace kvl::fstdec {

namespace {

// Each check applies only when its switch is on; with every switch off, any header values are
// accepted.
bool PassesChecks(const FstHeader& h, const FstChecks& c) {
  if (c.width && h.width > 2048) return false;
  if (c.height && h.height > 2048) return false;
  if (c.unknown1 && h.unknown1 != 276480) return false;
  if (c.frame_rate && (h.frame_rate < 5 || h.frame_rate > 100)) return false;
  if (c.rate && (h.rate < 4000 || h.rate > 96000)) return false;
  if (c.bits && (h.bits < 8 || h.bits > 16)) return false;
  if (c.unknown2 && h.unknown2 != 0) return false;
  return true;
}

}  // namespace

// Expects at least 32 bytes. The tag is at 0, and the 32-bit fields follow at 4 through 24. Bits
// is at 28 and unknown2 at 30, both 16-bit.
std::optional<FstHeader> ParseFstHeader(const uint8_t* b, const FstChecks& checks) {
  if (std::memcmp(b, "2TSF", 4) != 0) return std::nullopt;
  FstHeader h{common::LoadLe32(b + 4),  common::LoadLe32(b + 8),  common::LoadLe32(b + 12), common::LoadLe32(b + 16),
              common::LoadLe32(b + 20), common::LoadLe32(b + 24), common::LoadLe16(b + 28), common::LoadLe16(b + 30)};
  if (!PassesChecks(h, checks)) return std::nullopt;
  return h;
}

// Seeking to 0 first and reading exactly 32 bytes leaves the source at the table.
std::optional<FstHeader> ReadFstHeader(audio::ByteSource& source, const FstChecks& checks) {
  uint8_t bytes[kFstHeaderSize];
  if (!source.SeekTo(0) || source.Read(bytes, kFstHeaderSize) != kFstHeaderSize) return std::nullopt;
  return ParseFstHeader(bytes, checks);
}

uint32_t FstTable::Video(const uint8_t* table, uint32_t frame) {
  // The size_t product keeps entry offsets of large frame counts from wrapping around in 32 bits.
  return common::LoadLe32(table + size_t(frame) * kFstEntrySize);
}

uint16_t FstTable::Audio(const uint8_t* table, uint32_t frame) {
  return common::LoadLe16(table + size_t(frame) * kFstEntrySize + 4);
}

// Reads from the current position, which is right after the header.
uint8_t* ReadFstTable(audio::ByteSource& source, const FstHeader& header) {
  uint64_t bytes = uint64_t(header.frames) * kFstEntrySize;
  uint32_t size = source.Size();
  // The table must lie inside the item; this also bounds the allocation.
  if (size < kFstHeaderSize || bytes > size - kFstHeaderSize) return nullptr;
  // Zero frames still get a one-byte block, so that a non-null result always means success.
  auto* table = static_cast<uint8_t*>(std::malloc(bytes != 0 ? size_t(bytes) : 1));
  if (table == nullptr) return nullptr;
  if (source.Read(table, uint32_t(bytes)) != bytes) {
    std::free(table);
    return nullptr;
  }
  return table;
}

uint32_t FstLeadIn(const uint8_t* table, uint32_t frames) {
  if (frames < 2) return 0;
  uint32_t second = FstTable::Audio(table, 1);
  if (second == 0) return 0;
  // Example: frame 0 carries 17640 bytes and frame 1 carries 4410, so carried is 4 and the lead-in
  // is 3.
  uint32_t carried = FstTable::Audio(table, 0) / second;
  if (carried == 0) return 0;  // frame 0 carries less than one frame's audio
  // The cap keeps the played count from going negative. With 2 frames, audio of 65535 and 1 gives
  // 65534, which is capped to 2, so no frames are played.
  return carried - 1 < frames ? carried - 1 : frames;
}

uint32_t FstTimeMs(const FstHeader& header, const uint8_t* table) {
  uint32_t played = FstPlayedFrames(header.frames, FstLeadIn(table, header.frames));
  uint64_t audio = 0;
  for (uint32_t i = 0; i < played; ++i) audio += FstTable::Audio(table, i);
  if (audio > 0xFFFFFFFFu) return common::kUnknown;
  // Milliseconds are 8000 times the audio bytes over rate times bits, for mono audio. For example,
  // 132300 bytes at 22050 Hz and 16 bits gives 3000 ms.
  return common::MulDivRound(8000, uint32_t(audio), uint64_t(header.rate) * header.bits);
}

// The entries are read one at a time from the source instead of allocating a table, so a header
// that claims many frames fails on the first short read. The 64-bit length may exceed the source;
// the caller clips it.
std::optional<uint64_t> FstItemLengthAt(audio::ByteSource& whole, uint32_t offset, const FstChecks& checks) {
  uint8_t bytes[kFstHeaderSize];
  if (!whole.SeekTo(offset) || whole.Read(bytes, kFstHeaderSize) != kFstHeaderSize) return std::nullopt;
  std::optional<FstHeader> header = ParseFstHeader(bytes, checks);
  if (!header) return std::nullopt;
  uint64_t length = kFstHeaderSize + uint64_t(header->frames) * kFstEntrySize;
  for (uint32_t i = 0; i < header->frames; ++i) {
    uint8_t entry[kFstEntrySize];
    if (whole.Read(entry, kFstEntrySize) != kFstEntrySize) return std::nullopt;
    length += uint64_t(common::LoadLe32(entry)) + common::LoadLe16(entry + 4);
  }
  return length;
}

}  // namespace kvl::fstdec
