// A plain reading of the MGI text for tests: the sections from the table at
// a known position, each EA ADPCM part decoded in whole 30-byte blocks with
// the reference step and then the PCM part's whole frames; the end marker
// (decoded size 0) plays nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "plugins/audio/frame/tests/ea_reference.h"

namespace kvl::test {

inline uint32_t ReferenceLe32(const std::vector<uint8_t>& f, size_t at) {
  return uint32_t(f[at]) | uint32_t(f[at + 1]) << 8 | uint32_t(f[at + 2]) << 16 | uint32_t(f[at + 3]) << 24;
}

// The PCM of sections `first` and on.
inline std::vector<uint8_t> ReferenceMgi(const std::vector<uint8_t>& f, uint32_t table, bool clip,
                                         uint32_t first = 0) {
  std::vector<uint8_t> out;
  uint32_t n = ReferenceLe32(f, table);
  for (uint32_t i = first; i < n; ++i) {
    uint32_t start = ReferenceLe32(f, table + 4 + 12 * i);
    uint32_t decoded = ReferenceLe32(f, table + 4 + 12 * i + 8);
    if (decoded == 0) continue;
    uint32_t end = i + 1 < n ? ReferenceLe32(f, table + 4 + 12 * (i + 1)) : uint32_t(f.size());
    uint32_t length = end - start;
    uint32_t pcm = (112 * length - 30 * decoded) / 82;
    uint32_t adpcm = length - pcm;
    EaReferenceChannel c[2];
    for (uint32_t b = 0; b + 30 <= adpcm; b += 30) EaReferencePairedBlock(c, 2, &f[start + b], 30, out, clip);
    out.insert(out.end(), f.begin() + start + adpcm, f.begin() + start + adpcm + (pcm - pcm % 4));
  }
  return out;
}

}  // namespace kvl::test
