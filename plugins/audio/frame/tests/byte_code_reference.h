// A plain reading of the two one-byte delta codes for tests, written with
// wide integers and explicit wrapping instead of the frame's 16-bit types,
// so that the decoders are checked against the text rather than themselves.
#pragma once

#include <cstdint>
#include <vector>

namespace kvl::test {

inline int32_t Wrap16(int64_t v) {
  int64_t low = ((v % 65536) + 65536) % 65536;
  return low >= 32768 ? int32_t(low - 65536) : int32_t(low);
}

// Samples of CLU ADPCM codes from an initial predictor.
inline std::vector<int16_t> CluReference(int32_t predictor, const std::vector<uint8_t>& codes) {
  std::vector<int16_t> out;
  for (uint8_t b : codes) {
    int64_t d = Wrap16(int64_t(b % 8) * (int64_t(1) << (b / 16))) & 0xFFFF;
    predictor = Wrap16((b / 8) % 2 == 1 ? predictor - d : predictor + d);
    out.push_back(int16_t(predictor));
  }
  return out;
}

// Samples of DW ADPCM codes with a shift, from an accumulator of 0.
inline std::vector<int16_t> DwReference(int shift, const std::vector<uint8_t>& codes) {
  std::vector<int16_t> out;
  int32_t a = 0;
  for (uint8_t b : codes) {
    a = Wrap16(a + (b >= 128 ? int(b) - 256 : int(b)));
    out.push_back(shift >= 16 ? 0 : int16_t(Wrap16(int64_t(a) * (int64_t(1) << shift))));
  }
  return out;
}

// Little-endian bytes of samples.
inline std::vector<uint8_t> SampleBytes(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out;
  for (int16_t s : samples) {
    out.push_back(uint8_t(uint16_t(s)));
    out.push_back(uint8_t(uint16_t(s) >> 8));
  }
  return out;
}

}  // namespace kvl::test
