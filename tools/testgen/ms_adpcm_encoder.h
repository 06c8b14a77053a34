// Microsoft ADPCM encoder for test files: every block uses the first
// predictor (coefficients 256, 0) and starts from a delta fitted to its
// first samples. The wave format record (block align, coefficient table)
// comes from the caller.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kvl::testgen {

// Sample frames in one block of `block_align` bytes.
inline constexpr uint32_t MsAdpcmFramesPerBlock(uint32_t block_align, unsigned channels) {
  return (block_align - 7 * channels) * 2 / channels + 2;
}

// Interleaved 16-bit samples (1 or 2 channels) to whole blocks; the last
// block is filled up with silence.
std::vector<uint8_t> EncodeMsAdpcm(std::span<const int16_t> samples, unsigned channels, uint32_t block_align);

}  // namespace kvl::testgen
