// Compressed WAVE fixtures made with the system's Audio Compression Manager
// from PCM, and the ACM's own decoding of them to compare with.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kvl::test {

struct AcmWave {
  std::vector<uint8_t> format;  // the whole wave format record
  std::vector<uint8_t> data;    // compressed bytes
  uint32_t frames = 0;          // PCM frames encoded
  uint16_t block_align = 0;
};

// Encodes 16-bit PCM into `tag` with the codec's suggested format; nothing
// when the system has no such codec. Microsoft ADPCM, which Wine decodes
// but cannot encode, is encoded by the test-file generator.
std::optional<AcmWave> AcmEncode(uint16_t tag, std::span<const int16_t> pcm, uint16_t channels, uint32_t rate);

// A WAVE file of the encoding, with or without a "fact" chunk.
std::vector<uint8_t> AcmWaveFile(const AcmWave& wave, bool withFact);

// The ACM's PCM for compressed data (whole blocks, then the rest), in the
// format it suggests; `data` starts at a block boundary.
std::vector<uint8_t> AcmDecode(const std::vector<uint8_t>& format, std::span<const uint8_t> data);

}  // namespace kvl::test
