// PCM WAVE files for tests: 8 or 16 bits, any channel count, optional
// extra chunks around "fmt " and "data"; the bytes of wider integer and of
// float samples.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kvl::testgen {

struct ExtraChunk {
  std::string id;              // 4 characters
  std::vector<uint8_t> body;   // an odd size gets a pad byte
};

struct PcmWaveSpec {
  uint16_t channels = 1;
  uint16_t bits = 16;                    // 8 or 16
  uint32_t sample_rate = 22050;
  std::vector<ExtraChunk> before_fmt;
  std::vector<ExtraChunk> before_data;   // between "fmt " and "data"
  std::vector<ExtraChunk> after_data;
};

// 16-bit samples as PCM bytes of the given width (8-bit PCM is unsigned).
std::vector<uint8_t> PcmBytes(std::span<const int16_t> samples, uint16_t bits);

// Little-endian signed integers of `width` bytes (3 or 4).
std::vector<uint8_t> IntegerSampleBytes(std::span<const int32_t> samples, unsigned width);

// Little-endian IEEE floats of `width` bytes (4 or 8).
std::vector<uint8_t> FloatSampleBytes(std::span<const double> samples, unsigned width);

std::vector<uint8_t> MakePcmWave(const PcmWaveSpec& wanted, std::span<const uint8_t> pcm);

// A chunk of `size` bytes counting up from `first`.
ExtraChunk FillerChunk(std::string id, uint32_t size, uint8_t first = 0);

}  // namespace kvl::testgen
