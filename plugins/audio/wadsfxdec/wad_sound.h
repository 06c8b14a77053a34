// WAD sound lumps: an 8-byte header (format 3, the rate, a 32-bit sample
// count) and 8-bit unsigned mono PCM. A whole item may hold 65536 samples
// or more when it is exactly its count and header long; inside larger data
// only counts below 65536 are taken, so that random bytes are not found as
// long lumps. Reading and checking the header, the playing time, seek
// positions and decoding. Platform-free.
#pragma once

#include <cstdint>
#include <optional>

#include "plugins/audio/frame/byte_source.h"

namespace kvl::wadsfxdec {

inline constexpr uint32_t kWadSoundHeaderSize = 8;
inline constexpr uint32_t kWadSoundMinRate = 7000;
inline constexpr uint32_t kWadSoundMaxRate = 48000;

struct WadSoundHeader {
  uint32_t rate = 0;
  uint32_t samples = 0;  // the whole 32-bit count
  uint64_t ItemSize() const { return uint64_t(samples) + kWadSoundHeaderSize; }
};

// The per-stream record: the format Open reports.
struct WadSoundState {
  uint16_t channels;
  uint16_t bits;
  uint16_t block_align;
  uint32_t sample_rate;
};

// The header's fields when the format and the rate range hold.
std::optional<WadSoundHeader> ParseWadSoundHeader(const uint8_t (&bytes)[kWadSoundHeaderSize]);

// The rates scanning accepts while the rate check is on: 11025 and 22050.
bool IsCommonWadSoundRate(uint32_t rate);

// The header at the start of a whole item, accepted only when the item is
// exactly the header and its samples long.
std::optional<WadSoundHeader> ReadWadSound(audio::ByteSource& source);

// A lump found at `offset` of a resource of `resource_size` bytes: its
// length, or nothing when the header is not accepted, the count's high
// half is not 0 (or, with `check_rate`, the rate is not a common one) or
// the samples run past the resource's end.
std::optional<uint32_t> WadSoundLengthAt(const uint8_t (&bytes)[kWadSoundHeaderSize], uint32_t offset,
                                         uint32_t resource_size, bool check_rate);

// Playing time in milliseconds, rounded to nearest.
uint32_t WadSoundTimeMs(const WadSoundHeader& header);

// The stream position of a time: the sample at that time (rounded to
// nearest) after the header; the item's end when the time lies beyond what
// 32 bits can address.
uint32_t WadSoundSeekPosition(uint32_t rate, uint32_t ms, uint32_t item_size);

void StartWadSoundDecode(WadSoundState& state, const WadSoundHeader& header);

// Copies the next samples into the buffer; 0 at the end.
uint32_t DecodeWadSound(const WadSoundState& state, audio::ByteSource& source, uint8_t* buffer, uint32_t size);

}  // namespace kvl::wadsfxdec
