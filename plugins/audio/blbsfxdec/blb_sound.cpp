/*
 * Parses the BLB data string into a shift, tests whether an item of the "BLB" resource is a sound,
 * and decodes, seeks and times it over a ByteSource. StartBlbDecode must run first: it fixes the
 * mono 16-bit format, clears the accumulator and rewinds the source. DecodeBlb and SeekBlb then
 * share the state's shift and accumulator. kBlbUncompressed selects a plain copy of PCM bytes; any
 * other shift selects DW ADPCM, with one input byte per 16-bit sample.
 */
#include "plugins/audio/blbsfxdec/blb_sound.h"

#include <cstring>

#include "plugins/audio/frame/byte_codes.h"
#include "plugins/common/data_string.h"
#include "plugins/common/mul_div.h"

namespace kvl::blbsfxdec {

// DecodeByteCodes reads its codes through state.input, so the buffer size callers allocate must be
// the size that decoder works with.
static_assert(kBlbInputBufferSize == audio::kByteCodeBufferSize);

uint8_t BlbShift(const char* data_string) {
  const char* dash = std::strchr(data_string, '-');
  // Only the first '-' counts, so "X-2-5.7" gives 2. The cast keeps the low 8 bits, so "-104"
  // gives 4 and "-FF" gives kBlbUncompressed.
  return dash != nullptr ? uint8_t(common::ParseHexNumber(dash + 1)) : kBlbUncompressed;
}

std::optional<uint8_t> BlbItemShift(const char* resource_type, const char* data_string) {
  if (resource_type == nullptr || data_string == nullptr || std::strcmp(resource_type, "BLB") != 0) {
    return std::nullopt;
  }
  // The type is read after the last '.', so "A.B-3.107" reads 0x107, whose low 8 bits are 7.
  const char* dot = std::strrchr(data_string, '.');
  if (dot == nullptr) return std::nullopt;
  uint8_t type = uint8_t(common::ParseHexNumber(dot + 1));
  if (type != 7 && type != 8) return std::nullopt;
  return BlbShift(data_string);
}

void StartBlbDecode(BlbDecodeState& state, uint8_t shift, uint8_t* input, audio::ByteSource& source) {
  state.shift = shift;
  state.accumulator = 0;
  state.channels = 1;
  state.bits = 16;
  state.block_align = 2;
  state.sample_rate = kBlbSampleRate;
  state.input = input;
  source.SeekTo(0);
}

uint32_t DecodeBlb(BlbDecodeState& state, audio::ByteSource& source, uint8_t* buffer, uint32_t size) {
  if (source.AtEnd()) return 0;
  if (!IsBlbCompressed(state.shift)) {
    // An odd last byte is no whole sample: it is read and dropped.
    return source.Read(buffer, size & ~1u) & ~1u;
  }
  // A compressed item with no input buffer yields nothing instead of reading codes.
  if (state.input == nullptr) return 0;
  // The accumulator lives in the state, so a sample continues from the previous one across call
  // boundaries.
  return audio::DecodeByteCodes(source, state.input, buffer, size,
                                [&](uint8_t code) { return audio::DwAdpcmStep(state.accumulator, code, state.shift); });
}

void SeekBlb(BlbDecodeState& state, audio::ByteSource& source, uint32_t ms) {
  // This is the position in PCM bytes, at 2 bytes per sample and 22050 Hz. For example, 3 ms is
  // 132.3 bytes, which rounds to 132.
  uint32_t position = common::MulDivRound(ms, kBlbSampleRate * 2, 1000);
  if (position == common::kUnknown) {
    position = source.Size();  // beyond what 32 bits address: the end
  } else {
    // The position is cut down to a whole sample. A compressed item holds one code per sample, so
    // 132 PCM bytes map to code 66.
    position &= ~1u;
    if (IsBlbCompressed(state.shift)) position /= 2;
  }
  source.SeekTo(position);
  // The accumulator restarts at 0, as StartBlbDecode sets it, so decoding from the new spot
  // carries no earlier sample.
  state.accumulator = 0;
}

uint32_t BlbTimeMs(uint32_t size, uint8_t shift) {
  // 352800 is 22050 × 16, so the PCM case is size × 1000 / 44100, and 44100 bytes give 1000 ms.
  // One code per sample doubles the factor, so 22050 codes also give 1000 ms.
  return common::MulDivRound(size, IsBlbCompressed(shift) ? 2 * 8000 : 8000, 352800);
}

}  // namespace kvl::blbsfxdec
