// EA ADPCM encoder in XA framing. For every block and channel it tries the
// coefficient indices 0-3 with every shift, encoding closed-loop (as the
// decoder with clipping will reconstruct), and keeps the pair with the least
// squared error.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "plugins/audio/frame/ea_adpcm.h"

namespace kvl::testgen {

struct EaBlockChoice {
  uint8_t index;   // coefficient index
  uint8_t shift;   // 8 to 23
  uint64_t error;  // sum of squared sample errors
};

// Encodes 28 samples of one channel (every `stride`-th value of `samples`)
// into a header byte and 28 codes, advancing the channel's state.
EaBlockChoice EncodeEaBlock(audio::EaChannel& channel, const int16_t* samples, size_t stride, uint8_t codes[28]);

// Interleaved 16-bit samples (channels 1 or 2) to XA-framed blocks; the last
// block is filled up with silence.
std::vector<uint8_t> EncodeEaXa(std::span<const int16_t> samples, unsigned channels);

}  // namespace kvl::testgen
