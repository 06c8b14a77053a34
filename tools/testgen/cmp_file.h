// FutureVision CMP files for tests: the 14-byte header, 55 bytes of
// after-header values (so that the coded stream starts at 0x45), mono IMA
// ADPCM with the low four bits first, and a 17-byte tail.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kvl::testgen {

inline constexpr uint32_t kCmpFileDataStart = 0x45;

struct CmpFileSpec {
  uint32_t sample_rate = 22050;
  uint16_t bits = 16;
};

// Header (length field: every byte after it), values, `coded`, tail.
std::vector<uint8_t> MakeCmpFile(const CmpFileSpec& wanted, std::span<const uint8_t> coded);

// The same around the encoding of mono 16-bit samples.
std::vector<uint8_t> EncodeCmpFile(const CmpFileSpec& wanted, std::span<const int16_t> samples);

}  // namespace kvl::testgen
