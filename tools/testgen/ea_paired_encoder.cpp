/*
 * Encodes samples in EA's paired framing. It reuses EncodeEaBlock from the XA encoder to choose
 * each block's coefficients and codes; only the byte layout differs.
 */
#include "tools/testgen/ea_paired_encoder.h"

#include <algorithm>

#include "tools/testgen/ea_xa_encoder.h"

namespace kvl::testgen {
namespace {

constexpr size_t kFrames = 28;

}  // namespace

std::vector<uint8_t> EncodeEaPaired(std::span<const int16_t> samples, unsigned channels, bool shorten_last) {
  if (channels != 1 && channels != 2) return {};
  size_t frames = samples.size() / channels;
  std::vector<uint8_t> out;
  audio::EaChannel state[2] = {};
  for (size_t first = 0; first < frames; first += kFrames) {
    size_t n = shorten_last ? std::min(kFrames, frames - first) : kFrames;
    // The encoder always sees 28 frames, zero past the end, so the channel state advances through
    // the padding even when the written block is shortened.
    int16_t block[kFrames * 2] = {};
    size_t available = std::min(kFrames, frames - first);
    std::copy_n(samples.begin() + first * channels, available * channels, block);
    uint8_t codes[2][kFrames];
    EaBlockChoice choice[2];
    for (unsigned ch = 0; ch < channels; ++ch) choice[ch] = EncodeEaBlock(state[ch], block + ch, channels, codes[ch]);
    if (channels == 1) {
      out.push_back(uint8_t(choice[0].index << 4 | (choice[0].shift - 8)));
      // Two codes go in each byte, so a mono block of n frames writes n / 2 code bytes; for
      // example, 5 frames give 2.
      for (size_t i = 0; i + 1 < n; i += 2) out.push_back(uint8_t(codes[0][i] << 4 | codes[0][i + 1]));
    } else {
      out.push_back(uint8_t(choice[0].index << 4 | choice[1].index));
      out.push_back(uint8_t((choice[0].shift - 8) << 4 | (choice[1].shift - 8)));
      for (size_t i = 0; i < n; ++i) out.push_back(uint8_t(codes[0][i] << 4 | codes[1][i]));
    }
  }
  return out;
}

}  // namespace kvl::testgen
