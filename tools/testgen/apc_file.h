// Cryo APC files for tests: the 32-byte header and IMA ADPCM data, the high
// four bits of each byte first (stereo: left high, right low).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kvl::testgen {

struct ApcFileSpec {
  uint16_t channels = 1;
  uint32_t sample_rate = 22050;
  int32_t initial[2] = {0, 0};  // initial samples of left (or only) and right
  const char* version = "1.20";
  // The header's samples per channel; by default what the data holds.
  std::optional<uint32_t> samples;
};

// The 32 header bytes.
std::vector<uint8_t> ApcHeaderBytes(const ApcFileSpec& wanted, uint32_t samples);

// Header plus raw coded bytes (samples by default: two per byte in mono,
// one per byte in stereo).
std::vector<uint8_t> MakeApcFile(const ApcFileSpec& wanted, std::span<const uint8_t> coded);

// Header plus the encoding of interleaved 16-bit samples, the sample count
// that of the samples given.
std::vector<uint8_t> EncodeApcFile(const ApcFileSpec& wanted, std::span<const int16_t> samples);

}  // namespace kvl::testgen
