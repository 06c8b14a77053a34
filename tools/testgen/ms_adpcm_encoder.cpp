/*
 * Encodes interleaved samples to Microsoft ADPCM blocks. Each block restarts channel state from
 * its own first frames. It writes per-channel header fields in the order predictor, delta, newer
 * sample, older sample, then codes frames 2 onward with EncodeSample. EncodeSample predicts from
 * the newer sample only and scales the delta by the table entry for each code.
 */
#include "tools/testgen/ms_adpcm_encoder.h"

#include <algorithm>
#include <cstdlib>

namespace kvl::testgen {

namespace {

constexpr int kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};

struct Channel {
  int delta;
  int sample1;  // newer
  int sample2;  // older
};

void PutLe16(std::vector<uint8_t>& out, int value) {
  out.push_back(uint8_t(value & 0xFF));
  out.push_back(uint8_t((value >> 8) & 0xFF));
}

// One code with predictor 0: the prediction is the newer sample.
unsigned EncodeSample(Channel& c, int sample) {
  int predicted = c.sample1;
  // Rounds the difference to the nearest multiple of delta, then clamps it to the signed 4-bit
  // range. For example, delta 20 and difference 31 give (31+10)/20 = 2.
  int code = std::clamp((sample - predicted + (sample >= predicted ? c.delta / 2 : -c.delta / 2)) / c.delta, -8, 7);
  int decoded = std::clamp(predicted + code * c.delta, -32768, 32767);
  c.sample2 = c.sample1;
  c.sample1 = decoded;
  // The delta is scaled by the table entry over 256 and is never allowed below 16.
  c.delta = std::max(16, kAdaptation[code & 0xF] * c.delta / 256);
  return unsigned(code & 0xF);
}

}  // namespace

std::vector<uint8_t> EncodeMsAdpcm(std::span<const int16_t> samples, unsigned channels, uint32_t block_align) {
  const uint32_t frames_per_block = MsAdpcmFramesPerBlock(block_align, channels);
  const size_t frames = samples.size() / channels;
  auto at = [&](size_t frame, unsigned ch) -> int {
    // Frames past the end read as 0, which fills the last block with silence.
    return frame < frames ? samples[frame * channels + ch] : 0;
  };
  std::vector<uint8_t> out;
  for (size_t first = 0; first < frames; first += frames_per_block) {
    Channel state[2];
    for (unsigned ch = 0; ch < channels; ++ch) {
      state[ch].sample2 = at(first, ch);
      state[ch].sample1 = at(first + 1, ch);
      state[ch].delta = std::max(16, std::abs(at(first + 2, ch) - state[ch].sample1));
    }
    for (unsigned ch = 0; ch < channels; ++ch) out.push_back(0);  // predictor 0
    for (unsigned ch = 0; ch < channels; ++ch) PutLe16(out, state[ch].delta);
    for (unsigned ch = 0; ch < channels; ++ch) PutLe16(out, state[ch].sample1);
    for (unsigned ch = 0; ch < channels; ++ch) PutLe16(out, state[ch].sample2);
    // Codes two per byte, high four bits first, channels interleaved.
    unsigned pending = 0;
    bool high = true;
    // Frames 0 and 1 are carried in the header, so coding starts at frame 2.
    for (uint32_t f = 2; f < frames_per_block; ++f) {
      for (unsigned ch = 0; ch < channels; ++ch) {
        unsigned code = EncodeSample(state[ch], at(first + f, ch));
        if (high) {
          pending = code << 4;
        } else {
          out.push_back(uint8_t(pending | code));
        }
        high = !high;
      }
    }
  }
  return out;
}

}  // namespace kvl::testgen
