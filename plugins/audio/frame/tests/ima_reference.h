// A plain IMA ADPCM reference for the tests, written straight from the
// format's description and independent of the decoders: the step built from
// the step by shifts and adds (or, for comparing with decoders that do it
// that way, by a rounded multiply), 64-bit arithmetic cut to 32 bits, and
// the nibble orders spelled out code by code.
#pragma once

#include <cstdint>
#include <vector>

namespace kvl::test {

struct ImaReference {
  bool use_clipping = true;
  bool use_enhancement = false;
  bool multiply_rounding = false;  // diff = (2 x magnitude + 1) x step / 8

  struct Channel {
    int32_t index = 0;
    int32_t sample = 0;
  };

  static int StepSize(int index) {
    static const int kSteps[89] = {
        7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
        31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
        130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
        544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
        2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
        9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    return kSteps[index];
  }

  int32_t Step(Channel& c, int code) const {
    static const int kAdjust[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
    int step = StepSize(c.index);
    int64_t diff;
    if (multiply_rounding) {
      diff = ((2 * (code & 7) + 1) * step) >> 3;
    } else {
      diff = step >> 3;
      if (code & 4) diff += step;
      if (code & 2) diff += step >> 1;
      if (code & 1) diff += step >> 2;
    }
    int64_t sample = int64_t(c.sample) + ((code & 8) ? -diff : diff);
    sample = int32_t(uint32_t(uint64_t(sample)));  // 32-bit register
    c.index += kAdjust[code & 7];
    if (c.index < 0) c.index = 0;
    if (c.index > 88) c.index = 88;
    if (use_clipping && sample > 32767) sample = 32767;
    if (use_clipping && sample < -32768) sample = -32768;
    if (use_enhancement && sample > 0) sample -= 1;
    if (use_enhancement && sample < 0) sample += 1;
    c.sample = int32_t(sample);
    return c.sample;
  }

  // Samples as the 16-bit output holds them.
  static int16_t As16(int32_t s) { return int16_t(uint16_t(uint32_t(s) & 0xFFFF)); }
  static uint8_t As8(int32_t s) { return uint8_t(((s >> 8) + 128) & 0xFF); }

  // Mono, two codes per byte, in the order given.
  std::vector<int32_t> Mono(const std::vector<uint8_t>& bytes, bool low_first, int32_t initial = 0) const {
    Channel c{0, initial};
    std::vector<int32_t> out;
    for (uint8_t b : bytes) {
      int first = low_first ? (b & 15) : (b >> 4);
      int second = low_first ? (b >> 4) : (b & 15);
      out.push_back(Step(c, first));
      out.push_back(Step(c, second));
    }
    return out;
  }

  // Stereo, one frame per byte, left from the high four bits.
  std::vector<int32_t> Stereo(const std::vector<uint8_t>& bytes, int32_t left, int32_t right) const {
    Channel l{0, left}, r{0, right};
    std::vector<int32_t> out;
    for (uint8_t b : bytes) {
      out.push_back(Step(l, b >> 4));
      out.push_back(Step(r, b & 15));
    }
    return out;
  }

  static std::vector<uint8_t> Pcm16(const std::vector<int32_t>& samples) {
    std::vector<uint8_t> out;
    for (int32_t s : samples) {
      uint16_t v = uint16_t(As16(s));
      out.push_back(uint8_t(v & 0xFF));
      out.push_back(uint8_t(v >> 8));
    }
    return out;
  }

  static std::vector<uint8_t> Pcm8(const std::vector<int32_t>& samples) {
    std::vector<uint8_t> out;
    for (int32_t s : samples) out.push_back(As8(s));
    return out;
  }
};

}  // namespace kvl::test
