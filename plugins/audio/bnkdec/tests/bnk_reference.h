// A plain reading of the BNK sound text for tests: blocks of
// min(remaining, 28) frames while at least 2 remain, each decoded with the
// reference EA ADPCM step; the data ends the sound early.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "plugins/audio/frame/tests/ea_reference.h"

namespace kvl::test {

inline std::vector<uint8_t> ReferenceBnk(const std::vector<uint8_t>& data, int channels, uint32_t frames,
                                         bool clip) {
  std::vector<uint8_t> out;
  EaReferenceChannel c[2];
  size_t at = 0;
  uint32_t remaining = frames;
  while (remaining >= 2 && at < data.size()) {
    uint32_t n = std::min<uint32_t>(remaining, 28);
    size_t bytes = channels == 1 ? 1 + n / 2 : 2 + n;
    bytes = std::min(bytes, data.size() - at);
    remaining -= uint32_t(EaReferencePairedBlock(c, channels, &data[at], bytes, out, clip, channels == 1));
    at += bytes;
  }
  return out;
}

}  // namespace kvl::test
