/*
 * Turns 16-bit, wider integer and floating samples into little-endian bytes, and wraps PCM bytes
 * in a WAVE file through RiffBuilder, with the spec's extra chunks placed before "fmt ", between
 * it and "data", and after "data". FillerChunk gives such chunks bodies that can be counted.
 */
#include "tools/testgen/pcm_wave.h"

#include <bit>

#include "tools/testgen/riff_builder.h"

namespace kvl::testgen {
namespace {

void AddChunks(RiffBuilder& riff, const std::vector<ExtraChunk>& chunks) {
  for (const ExtraChunk& c : chunks) riff.Chunk(c.id, c.body);
}

}  // namespace

std::vector<uint8_t> PcmBytes(std::span<const int16_t> samples, uint16_t bits) {
  std::vector<uint8_t> out;
  out.reserve(samples.size() * (bits / 8));
  for (int16_t s : samples) {
    if (bits == 8) {
      // Keeps the high byte and makes it unsigned: -32768 gives 0, 0 gives 128 and 32767 gives
      // 255.
      out.push_back(uint8_t((s >> 8) + 128));
    } else {
      out.push_back(uint8_t(s));
      out.push_back(uint8_t(uint16_t(s) >> 8));
    }
  }
  return out;
}

std::vector<uint8_t> IntegerSampleBytes(std::span<const int32_t> samples, unsigned width) {
  std::vector<uint8_t> out;
  for (int32_t s : samples) {
    for (unsigned i = 0; i < width; ++i) out.push_back(uint8_t(uint32_t(s) >> (8 * i)));
  }
  return out;
}

std::vector<uint8_t> FloatSampleBytes(std::span<const double> samples, unsigned width) {
  std::vector<uint8_t> out;
  for (double s : samples) {
    // Width 4 rounds to float first. Any other width takes the double's 8-byte pattern, and only
    // its low `width` bytes are written.
    uint64_t bits = width == 4 ? std::bit_cast<uint32_t>(float(s)) : std::bit_cast<uint64_t>(s);
    for (unsigned i = 0; i < width; ++i) out.push_back(uint8_t(bits >> (8 * i)));
  }
  return out;
}

std::vector<uint8_t> MakePcmWave(const PcmWaveSpec& wanted, std::span<const uint8_t> pcm) {
  uint16_t align = uint16_t(wanted.channels * wanted.bits / 8);
  RiffBuilder riff;
  AddChunks(riff, wanted.before_fmt);
  // Format tag 1. Mono 16-bit at 22050 Hz gives an align of 2 and a byte rate of 44100.
  riff.Chunk("fmt ", WaveFormatBody(1, wanted.channels, wanted.sample_rate, wanted.sample_rate * align, align, wanted.bits));
  AddChunks(riff, wanted.before_data);
  riff.Chunk("data", pcm);
  AddChunks(riff, wanted.after_data);
  return riff.Finish();
}

ExtraChunk FillerChunk(std::string id, uint32_t size, uint8_t first) {
  ExtraChunk c{std::move(id), std::vector<uint8_t>(size)};
  // The count wraps at 256: first 250 with size 8 gives 250..255, 0, 1.
  for (uint32_t i = 0; i < size; ++i) c.body[i] = uint8_t(first + i);
  return c;
}

}  // namespace kvl::testgen
