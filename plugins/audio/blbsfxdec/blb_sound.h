// BLB sounds: headerless 16-bit mono PCM or DW ADPCM at 22050 Hz, told
// apart only by the data string the "BLB" resource plug-in gives the item
// ("...-<shift>....<type>", hexadecimal). The item test, decoding, seeking
// and the playing time. Platform-free.
#pragma once

#include <cstdint>
#include <optional>

#include "plugins/audio/frame/byte_source.h"
#include "plugins/audio/frame/item_info.h"

namespace kvl::blbsfxdec {

inline constexpr uint8_t kBlbUncompressed = 0xFF;  // the shift of 16-bit PCM items
inline constexpr uint32_t kBlbSampleRate = 22050;
inline constexpr uint32_t kBlbInputBufferSize = 64000;

// The shift the data string gives: the low 8 bits of the hexadecimal number
// after its first '-', or kBlbUncompressed without a '-'.
uint8_t BlbShift(const char* data_string);

// The item test: opened through the resource plug-in of type "BLB" and a
// data string whose number after its last '.' has 7 or 8 in its low 8 bits.
// Gives the item's shift.
std::optional<uint8_t> BlbItemShift(const char* resource_type, const char* data_string);

struct BlbDecodeState {
  uint8_t shift;
  int16_t accumulator;
  uint16_t channels;
  uint16_t bits;
  uint16_t block_align;
  uint32_t sample_rate;
  uint8_t* input;  // kBlbInputBufferSize bytes; DW ADPCM only
};

inline bool IsBlbCompressed(uint8_t shift) { return shift != kBlbUncompressed; }

// Sets the format and the shift, the accumulator to 0, and moves the
// source to the item's start; `input` is null for uncompressed items.
void StartBlbDecode(BlbDecodeState& state, uint8_t shift, uint8_t* input, audio::ByteSource& source);

// PCM into the buffer, whole 16-bit samples only; 0 at the end.
uint32_t DecodeBlb(BlbDecodeState& state, audio::ByteSource& source, uint8_t* buffer, uint32_t size);

// Moves to the sample at the time (rounded to nearest) and clears the
// accumulator.
void SeekBlb(BlbDecodeState& state, audio::ByteSource& source, uint32_t ms);

// Playing time of an item of `size` bytes, rounded to nearest.
uint32_t BlbTimeMs(uint32_t size, uint8_t shift);

}  // namespace kvl::blbsfxdec
