/*
 * Builds the A-law and mu-law lookup tables at compile time from the bit formulas, so each G.711
 * sample or buffer decode is one table lookup per byte. The two ADPCM steps update the caller's
 * state in place with 16-bit wrapping arithmetic.
 */
#include "plugins/audio/frame/byte_codes.h"

#include <array>

namespace kvl::audio {
namespace {

// The byte's bits are inverted in part (A-law: every other bit; mu-law:
// all); then bit 7 is the sign, bits 4-6 the segment and bits 0-3 the step
// within it.
constexpr int16_t ALawValue(uint8_t code) {
  uint8_t v = code ^ 0x55;
  int t = (v & 0x0F) << 4;
  int segment = (v >> 4) & 7;
  // Segment 0 is linear; each higher segment shifts the step one bit further left than the segment
  // below it.
  if (segment == 0) {
    t += 8;
  } else {
    t = (t + 0x108) << (segment - 1);
  }
  return int16_t((v & 0x80) != 0 ? t : -t);
}

constexpr int16_t MuLawValue(uint8_t code) {
  constexpr int kBias = 0x84;
  uint8_t v = uint8_t(~code);
  int t = (((v & 0x0F) << 3) + kBias) << ((v >> 4) & 7);
  return int16_t((v & 0x80) != 0 ? kBias - t : t - kBias);
}

template <int16_t (*Value)(uint8_t)>
constexpr std::array<int16_t, 256> Table() {
  std::array<int16_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = Value(uint8_t(i));
  return table;
}

constexpr auto kALaw = Table<ALawValue>();
constexpr auto kMuLaw = Table<MuLawValue>();

// Writes two little-endian bytes per code, so `out` must hold 2 * count bytes.
void DecodeWith(const std::array<int16_t, 256>& table, const uint8_t* in, size_t count, uint8_t* out) {
  for (size_t i = 0; i < count; ++i) common::StoreLe16(out + 2 * i, uint16_t(table[in[i]]));
}

}  // namespace

int16_t ALawSample(uint8_t code) { return kALaw[code]; }
int16_t MuLawSample(uint8_t code) { return kMuLaw[code]; }

void DecodeALaw(const uint8_t* in, size_t count, uint8_t* out) { DecodeWith(kALaw, in, count, out); }
void DecodeMuLaw(const uint8_t* in, size_t count, uint8_t* out) { DecodeWith(kMuLaw, in, count, out); }

int16_t CluAdpcmStep(int16_t& predictor, uint8_t code) {
  // The magnitude is shifted left by the high nibble and cut to 16 bits. For code 0x2B this is 3
  // << 2 = 12, which is subtracted because bit 3 is set.
  uint16_t delta = uint16_t(uint32_t(code & 7) << (code >> 4));
  uint16_t p = uint16_t(predictor);
  p = (code & 8) != 0 ? uint16_t(p - delta) : uint16_t(p + delta);
  predictor = int16_t(p);
  return predictor;
}

int16_t DwAdpcmStep(int16_t& accumulator, uint8_t code, uint8_t shift) {
  accumulator = int16_t(uint16_t(uint16_t(accumulator) + uint16_t(int8_t(code))));
  // The guard also keeps the shift below 32, where a shift is undefined. For example, accumulator
  // 3 with shift 14 gives 49152, which returns as -16384.
  if (shift >= 16) return 0;
  return int16_t(uint16_t(uint32_t(uint16_t(accumulator)) << shift));
}

}  // namespace kvl::audio
