// The RIFF WAVE layout the converter writes for PCM: a 46-byte header with
// an 18-byte "fmt " chunk, the data, and a pad byte when the data size is
// odd. Platform-free.
#pragma once

#include <array>
#include <cstdint>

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

}  // namespace kvl::saving
