// The RIFF WAVE layouts the converter writes. PCM: a 46-byte header with an
// 18-byte "fmt " chunk, the data, and a pad byte when the data size is odd.
// Compressed: a "fmt " chunk holding the codec's format record (padded to an
// even length), a "fact" chunk with the number of PCM sample frames, then
// the data and its pad byte. Platform-free.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kvl::saving {

struct PcmFormat {
  uint32_t samplesPerSec;
  uint16_t channels;
  uint16_t bitsPerSample;

  uint16_t BlockAlign() const { return static_cast<uint16_t>((bitsPerSample / 8) * channels); }
  uint32_t AvgBytesPerSec() const { return samplesPerSec * BlockAlign(); }
};

constexpr uint32_t kPcmHeaderSize = 46;

// The header for `dataSize` bytes of PCM (the sizes are final values; a
// writer that does not know them yet writes 0 and rewrites the header).
std::array<uint8_t, kPcmHeaderSize> PcmWaveHeader(const PcmFormat& format, uint32_t dataSize);

// Whether a pad byte follows the data.
inline bool NeedsPadByte(uint32_t dataSize) { return (dataSize & 1) != 0; }

// Whether a file of `headerSize` header bytes and `dataSize` data bytes
// (and the pad byte an odd size needs) keeps its RIFF and data sizes
// within their 32 bits, so that no size field wraps past 4 GB.
bool WaveSizesFit(uint32_t headerSize, uint64_t dataSize);

// The header of a compressed file: "RIFF", size, "WAVE", "fmt " with the
// length of `format` and its bytes (and a zero byte when that length is
// odd), "fact" 4 `frames`, "data" `dataSize`. The RIFF size counts the data
// and its pad byte.
std::vector<uint8_t> CompressedWaveHeader(const std::vector<uint8_t>& format, uint32_t frames,
                                          uint32_t dataSize);

}  // namespace kvl::saving
