// Maxis XA files for tests: the 24-byte header and EA ADPCM blocks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kvl::testgen {

struct XaFileSpec {
  bool music = false;          // "XAJ" instead of "XAI"
  uint16_t channels = 1;
  uint32_t sample_rate = 22050;
  // The header's output size; by default the PCM of all blocks written.
  std::optional<uint32_t> output_size;
};

// The 24 header bytes for `wanted` with a consistent format record
// (tag 1, 16 bits, block align and byte rate to match).
std::vector<uint8_t> XaHeaderBytes(const XaFileSpec& wanted, uint32_t output_size);

// Header plus raw XA-framed data.
std::vector<uint8_t> MakeXaFile(const XaFileSpec& wanted, std::span<const uint8_t> blocks);

// Header plus the encoding of interleaved 16-bit samples.
std::vector<uint8_t> EncodeXaFile(const XaFileSpec& wanted, std::span<const int16_t> samples);

}  // namespace kvl::testgen
