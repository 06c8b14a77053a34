#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kvl::acm {

struct EncoderOptions {
  int levels = 7;             // 0 ... 15
  int rows = 32;              // 1 ... 4095
  uint32_t quantizer = 16;    // the step v of every block, 1 ... 32767
  uint16_t channels = 1;
  uint16_t sample_rate = 22050;
  uint32_t allowed_codes = 0xFFFFFFFFu;  // bit k: filler k may be used
};

// A lossy encoder: inverts the decoder's transform in floating point,
// quantizes each value to a multiple of the quantizer, and codes every
// column with the cheapest allowed filler. The decoded PCM follows the
// input to within a few quantizer steps (more near the start and the end).
// Interleaved channels are coded as one sequence, as the format does.
std::vector<uint8_t> EncodePcm(std::span<const int16_t> samples, const EncoderOptions& options);

}  // namespace kvl::acm
