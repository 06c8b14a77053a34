/*
 * Writes IMA ADPCM and Microsoft ADPCM WAVE files. Each maker derives the frames per block from
 * the block alignment, builds the fmt body with its extra fields, encodes the data, and wraps fmt,
 * fact and data chunks through RiffBuilder. IMA blocks are encoded here with the frame's
 * ImaChannel state; Microsoft blocks come from EncodeMsAdpcm.
 */
#include "tools/testgen/adpcm_wave.h"

#include "plugins/audio/frame/ima_adpcm.h"
#include "tools/testgen/ima_encoder.h"
#include "tools/testgen/ms_adpcm_encoder.h"
#include "tools/testgen/riff_builder.h"

namespace kvl::testgen {

namespace {

constexpr uint16_t kImaTag = 0x11;
constexpr uint16_t kMsAdpcmTag = 2;

void PutLe16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(uint8_t(value & 0xFF));
  out.push_back(uint8_t(value >> 8));
}

// The header holds one frame per block and each further byte holds two 4-bit codes. Mono at 512
// gives (512 − 4) × 2 / 1 + 1 = 1017; stereo at 1024 gives (1024 − 8) × 2 / 2 + 1 = 1017.
uint32_t ImaFramesPerBlock(uint16_t block_align, uint16_t channels) {
  return (block_align - 4u * channels) * 2u / channels + 1;
}

std::vector<uint8_t> EncodeImaBlocks(std::span<const int16_t> samples, uint16_t channels, uint16_t block_align) {
  const uint32_t per_block = ImaFramesPerBlock(block_align, channels);
  const size_t frames = samples.size() / channels;
  // Frames past the end read as zero, which fills the last block with silence.
  auto at = [&](size_t frame, unsigned ch) -> int32_t { return frame < frames ? samples[frame * channels + ch] : 0; };
  std::vector<uint8_t> out;
  for (size_t first = 0; first < frames; first += per_block) {
    // The state is reset for every block, since each block header restarts the decoder at its
    // first sample with step index 0.
    audio::ImaChannel state[2] = {};
    for (unsigned ch = 0; ch < channels; ++ch) {
      state[ch].sample = at(first, ch);
      // The first sample is stored raw, followed by a zero step index (matching the reset state)
      // and a zero reserved byte.
      PutLe16(out, uint16_t(int16_t(state[ch].sample)));
      out.push_back(0);
      out.push_back(0);
    }
    // Frame 0 sits in the header, so coding starts at frame 1. Each group holds 8 frames, written
    // as 4 bytes per channel. For 1017 frames that is 127 groups: 508 bytes plus the 4-byte
    // header, exactly 512.
    for (uint32_t group = 1; group < per_block; group += 8) {
      for (unsigned ch = 0; ch < channels; ++ch) {
        for (uint32_t pair = 0; pair < 8; pair += 2) {
          unsigned low = EncodeImaCode(state[ch], at(first + group + pair, ch));
          unsigned high = EncodeImaCode(state[ch], at(first + group + pair + 1, ch));
          out.push_back(uint8_t(low | (high << 4)));
        }
      }
    }
  }
  return out;
}

std::vector<uint8_t> WaveFile(std::span<const uint8_t> format, std::span<const uint8_t> data, uint32_t frames) {
  // The fact chunk holds the frames per channel as a little-endian 32-bit value.
  uint8_t fact[4] = {uint8_t(frames), uint8_t(frames >> 8), uint8_t(frames >> 16), uint8_t(frames >> 24)};
  RiffBuilder riff;
  riff.Chunk("fmt ", format).Chunk("fact", fact).Chunk("data", data);
  return riff.Finish();
}

}  // namespace

std::vector<uint8_t> MakeImaAdpcmWave(std::span<const int16_t> samples, uint16_t channels, uint32_t rate,
                                      uint16_t block_align) {
  const uint32_t per_block = ImaFramesPerBlock(block_align, channels);
  std::vector<uint8_t> extra;
  PutLe16(extra, uint16_t(per_block));
  // 64-bit math keeps rate × block_align from overflowing. 22050 × 512 / 1017 truncates to 11100
  // bytes per second.
  uint32_t byte_rate = uint32_t(uint64_t(rate) * block_align / per_block);
  auto format = WaveFormatBody(kImaTag, channels, rate, byte_rate, block_align, 4, extra);
  return WaveFile(format, EncodeImaBlocks(samples, channels, block_align), uint32_t(samples.size() / channels));
}

std::vector<uint8_t> MakeMsAdpcmWave(std::span<const int16_t> samples, uint16_t channels, uint32_t rate,
                                     uint16_t block_align) {
  static constexpr int16_t kCoefficients[7][2] = {{256, 0}, {512, -256}, {0, 0},       {192, 64},
                                                  {240, 0}, {460, -208}, {392, -232}};
  const uint32_t per_block = MsAdpcmFramesPerBlock(block_align, channels);
  std::vector<uint8_t> extra;
  PutLe16(extra, uint16_t(per_block));
  // The extra bytes are the frames per block, the pair count 7, and then each coefficient pair.
  PutLe16(extra, 7);
  for (const auto& pair : kCoefficients) {
    PutLe16(extra, uint16_t(pair[0]));
    PutLe16(extra, uint16_t(pair[1]));
  }
  uint32_t byte_rate = uint32_t(uint64_t(rate) * block_align / per_block);
  auto format = WaveFormatBody(kMsAdpcmTag, channels, rate, byte_rate, block_align, 4, extra);
  return WaveFile(format, EncodeMsAdpcm(samples, channels, block_align), uint32_t(samples.size() / channels));
}

}  // namespace kvl::testgen
