// WAD sound lumps for tests, written byte by byte from the format's table.
#pragma once

#include <cstdint>
#include <vector>

namespace kvl::test {

// Format word, rate, count (low and high words), then `samples` bytes of a
// pattern and `padding` further bytes.
inline std::vector<uint8_t> WadLump(uint32_t rate, uint32_t samples, uint32_t padding = 0, uint16_t format = 3,
                                    uint16_t high = 0) {
  std::vector<uint8_t> b = {uint8_t(format), uint8_t(format >> 8), uint8_t(rate), uint8_t(rate >> 8),
                            uint8_t(samples), uint8_t(samples >> 8), uint8_t(high), uint8_t(high >> 8)};
  for (uint32_t i = 0; i < samples + padding; ++i) b.push_back(uint8_t(128 + i * 7 + i / 100));
  return b;
}

}  // namespace kvl::test
