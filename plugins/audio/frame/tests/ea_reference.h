// A plain reading of the EA ADPCM text for tests: the sample step and the
// paired framing, written without the frame's codec so that its output can
// be checked against the text rather than against itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvl::test {

struct EaReferenceChannel {
  int32_t older = 0, newer = 0, first = 0, second = 0, shift = 8;
};

inline void EaReferenceSetBlock(EaReferenceChannel& c, int index, int shift_minus_8) {
  static const int32_t table[20] = {0, 240, 460, 392, 0, 0, -208, -220, 0, 1, 3, 4, 7, 8, 10, 11, 0, -1, -3, -4};
  c.first = table[index];
  c.second = table[index + 4];
  c.shift = shift_minus_8 + 8;
}

// One code; returns the full-width sample (the output is its low 16 bits).
inline int32_t EaReferenceStep(EaReferenceChannel& c, int code, bool clip) {
  int64_t d = int64_t(int32_t(uint32_t(code) << 28)) >> c.shift;
  int64_t sum = d + int64_t(c.newer) * c.first + int64_t(c.older) * c.second + 128;
  int32_t s = int32_t(uint32_t(sum)) >> 8;  // 32-bit arithmetic, as the text has it
  if (clip) s = s < -32768 ? -32768 : s > 32767 ? 32767 : s;
  c.older = c.newer;
  c.newer = s;
  return s;
}

inline void EaReferencePut(std::vector<uint8_t>& out, int32_t s) {
  out.push_back(uint8_t(s));
  out.push_back(uint8_t(uint32_t(s) >> 8));
}

// One paired block of `size` bytes (header bytes and data bytes);
// returns the frames decoded. `bank_mono` keeps the predictor's newer
// sample at 16 bits after each low-nibble sample (the bank variant).
inline size_t EaReferencePairedBlock(EaReferenceChannel* c, int channels, const uint8_t* b, size_t size,
                                     std::vector<uint8_t>& out, bool clip, bool bank_mono = false) {
  if (channels == 1) {
    if (size < 1) return 0;
    EaReferenceSetBlock(c[0], b[0] >> 4, b[0] & 15);
    size_t frames = 0;
    for (size_t i = 1; i < size && i < 15; ++i) {
      EaReferencePut(out, EaReferenceStep(c[0], b[i] >> 4, clip));
      EaReferencePut(out, EaReferenceStep(c[0], b[i] & 15, clip));
      if (bank_mono) c[0].newer = int16_t(uint16_t(c[0].newer));
      frames += 2;
    }
    return frames;
  }
  if (size < 2) return 0;
  EaReferenceSetBlock(c[0], b[0] >> 4, b[1] >> 4);
  EaReferenceSetBlock(c[1], b[0] & 15, b[1] & 15);
  size_t frames = 0;
  for (size_t i = 2; i < size && i < 30; ++i) {
    EaReferencePut(out, EaReferenceStep(c[0], b[i] >> 4, clip));
    EaReferencePut(out, EaReferenceStep(c[1], b[i] & 15, clip));
    ++frames;
  }
  return frames;
}

}  // namespace kvl::test
