/*
 * Writes compressed WAVE test files by hand. Each maker encodes the samples, builds a format body
 * with WaveFormatBody and wraps format, a fact chunk and the data through WaveFile. The IMA maker
 * encodes block by block itself with EncodeImaCode. The Microsoft ADPCM maker leaves the data to
 * EncodeMsAdpcm and only writes the coefficient table. G.711 maps each sample through ALawByte or
 * MuLawByte.
 */
#include "tools/testgen/compressed_wave.h"

#include <cstdlib>

#include "tools/testgen/ima_encoder.h"
#include "tools/testgen/le_bytes.h"
#include "tools/testgen/ms_adpcm_encoder.h"
#include "tools/testgen/riff_builder.h"

namespace kvl::testgen {
namespace {

constexpr uint16_t kImaAdpcmTag = 0x11;
constexpr uint16_t kMsAdpcmTag = 2;
constexpr uint16_t kALawTag = 6;
constexpr uint16_t kMuLawTag = 7;

// The coefficient pairs every Microsoft ADPCM format record lists.
constexpr int16_t kMsCoefficients[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};

std::vector<uint8_t> WaveFile(std::span<const uint8_t> format, uint32_t frames, std::span<const uint8_t> data) {
  std::vector<uint8_t> fact;
  AppendLe32(fact, frames);
  return RiffBuilder().Chunk("fmt ", format).Chunk("fact", fact).Chunk("data", data).Finish();
}

// Average bytes per second, truncated: 22050 Hz with 256-byte blocks of 505 frames gives 11177.
uint32_t ByteRate(uint32_t rate, uint32_t block_align, uint32_t frames_per_block) {
  return uint32_t(uint64_t(rate) * block_align / frames_per_block);
}

// The segment of a magnitude: the first end it does not exceed.
int Segment(int value, const int (&ends)[8]) {
  for (int segment = 0; segment < 8; ++segment) {
    if (value <= ends[segment]) return segment;
  }
  return 8;
}

}  // namespace

std::vector<uint8_t> MakeImaAdpcmWave(std::span<const int16_t> samples, uint16_t channels, uint32_t rate,
                                      uint16_t block_align) {
  // Each channel's header holds one sample, and every further byte holds two codes. Mono 256-byte
  // blocks give (256 - 4) * 2 + 1 = 505 frames, and stereo 512-byte blocks give the same.
  const uint32_t frames_per_block = (block_align - 4u * channels) * 2 / channels + 1;
  const size_t frames = samples.size() / channels;
  // Frames past the end read as 0, which pads the last block with silence.
  auto sample = [&](size_t frame, unsigned ch) -> int16_t {
    return frame < frames ? samples[frame * channels + ch] : 0;
  };
  std::vector<uint8_t> data;
  audio::ImaChannel state[2] = {};
  for (size_t first = 0; first < frames; first += frames_per_block) {
    for (unsigned ch = 0; ch < channels; ++ch) {
      // The header's sample seeds the predictor and is not coded again, so coding starts at frame
      // 1; the step index carries over from the previous block.
      state[ch].sample = sample(first, ch);
      AppendLe16(data, uint16_t(state[ch].sample));
      data.push_back(uint8_t(state[ch].step_index));
      data.push_back(0);
    }
    // Per channel, groups of 4 bytes holding 8 codes, the low four bits first.
    for (uint32_t group = 1; group < frames_per_block; group += 8) {
      for (unsigned ch = 0; ch < channels; ++ch) {
        for (uint32_t pair = 0; pair < 8; pair += 2) {
          unsigned low = EncodeImaCode(state[ch], sample(first + group + pair, ch));
          unsigned high = EncodeImaCode(state[ch], sample(first + group + pair + 1, ch));
          data.push_back(uint8_t(low | high << 4));
        }
      }
    }
  }
  std::vector<uint8_t> extra;
  AppendLe16(extra, uint16_t(frames_per_block));
  auto format = WaveFormatBody(kImaAdpcmTag, channels, rate, ByteRate(rate, block_align, frames_per_block),
                               block_align, 4, extra);
  // The fact chunk records the real frame count, not the padded block total.
  return WaveFile(format, uint32_t(frames), data);
}

std::vector<uint8_t> MakeMsAdpcmWave(std::span<const int16_t> samples, uint16_t channels, uint32_t rate,
                                     uint16_t block_align) {
  const uint32_t frames_per_block = MsAdpcmFramesPerBlock(block_align, channels);
  std::vector<uint8_t> extra;
  AppendLe16(extra, uint16_t(frames_per_block));
  AppendLe16(extra, 7);
  for (const auto& pair : kMsCoefficients) {
    AppendLe16(extra, uint16_t(pair[0]));
    AppendLe16(extra, uint16_t(pair[1]));
  }
  auto format = WaveFormatBody(kMsAdpcmTag, channels, rate, ByteRate(rate, block_align, frames_per_block),
                               block_align, 4, extra);
  return WaveFile(format, uint32_t(samples.size() / channels), EncodeMsAdpcm(samples, channels, block_align));
}

uint8_t ALawByte(int16_t sample) {
  static constexpr int kEnds[8] = {0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF};
  // A-law works on 13 bits; negatives take the one's complement and the other mask. Sample 1000
  // gives value 125, segment 2, mantissa 125 >> 2 & 15 = 15, code 0x2F, and byte 0x2F ^ 0xD5 =
  // 0xFA.
  int value = sample >> 3;
  int mask = 0xD5;
  if (value < 0) {
    mask = 0x55;
    value = -value - 1;
  }
  int segment = Segment(value, kEnds);
  // Past the last segment the code saturates at 0x7F before masking.
  if (segment >= 8) return uint8_t(0x7F ^ mask);
  int code = segment << 4 | ((segment < 2 ? value >> 1 : value >> segment) & 0x0F);
  return uint8_t(code ^ mask);
}

uint8_t MuLawByte(int16_t sample) {
  static constexpr int kEnds[8] = {0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF, 0x1FFF};
  int value = sample >> 2;
  int mask = 0xFF;
  if (value < 0) {
    mask = 0x7F;
    value = -value;
  }
  if (value > 8159) value = 8159;
  // The bias 0x84 is shifted down by the same two bits as the sample. Sample 1000 gives 250 + 33 =
  // 283, segment 3, mantissa 283 >> 4 & 15 = 1, code 0x31, and byte 0xCE.
  value += 0x84 >> 2;
  int segment = Segment(value, kEnds);
  if (segment >= 8) return uint8_t(0x7F ^ mask);
  int code = segment << 4 | ((value >> (segment + 1)) & 0x0F);
  return uint8_t(code ^ mask);
}

std::vector<uint8_t> MakeG711Wave(std::span<const int16_t> samples, uint16_t channels, uint32_t rate, bool a_law) {
  std::vector<uint8_t> data;
  data.reserve(samples.size());
  for (int16_t s : samples) data.push_back(a_law ? ALawByte(s) : MuLawByte(s));
  // With 8-bit codes, block align equals channels and the byte rate is rate * channels.
  auto format = WaveFormatBody(a_law ? kALawTag : kMuLawTag, channels, rate, rate * channels, channels, 8,
                               std::span<const uint8_t>());
  return WaveFile(format, uint32_t(samples.size() / channels), data);
}

}  // namespace kvl::testgen
