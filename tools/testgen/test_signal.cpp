#include "tools/testgen/test_signal.h"

#include <random>

#include <cmath>

namespace kvl::testgen {

std::vector<int16_t> MakeTestSignal(size_t frames, unsigned channels, uint32_t sample_rate, uint32_t seed) {
  std::vector<int16_t> out(frames * channels);
  uint32_t noise = seed * 2654435761u + 1;
  const double two_pi = 6.283185307179586;
  for (size_t f = 0; f < frames; ++f) {
    double t = double(f) / sample_rate;
    for (unsigned ch = 0; ch < channels; ++ch) {
      noise = noise * 1664525u + 1013904223u;
      double v = 9000 * std::sin(two_pi * (220.0 + 110 * ch) * t) + 5000 * std::sin(two_pi * (1375.0 + 300 * ch) * t) +
                 double(int32_t(noise >> 22) - 512);
      out[f * channels + ch] = int16_t(std::lround(v));
    }
  }
  return out;
}

std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> bytes(count);
  for (auto& b : bytes) b = uint8_t(rng());
  return bytes;
}

}  // namespace kvl::testgen
