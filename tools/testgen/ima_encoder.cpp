/*
 * Encodes 16-bit samples to 4-bit IMA ADPCM codes packed two per byte. Each code is chosen from
 * the channel's predicted sample and step index, and audio::ImaStep then updates that state from
 * the code. Because of this, each packer must call EncodeImaCode once per sample, in order.
 */
#include "tools/testgen/ima_encoder.h"

namespace kvl::testgen {

unsigned EncodeImaCode(audio::ImaChannel& channel, int32_t target) {
  int32_t diff = target - channel.sample;
  unsigned code = 0;
  if (diff < 0) {
    code = 8;
    diff = -diff;
  }
  int32_t step = audio::kImaStepTable[channel.step_index];
  // The bits test step, step/2 and step/4 in turn. For example, step 16 and diff 27 set 4 (leaving
  // 11), then 2 (leaving 3), but not 1, giving code 6.
  for (unsigned bit = 4; bit != 0; bit >>= 1) {
    if (diff >= step) {
      code |= bit;
      diff -= step;
    }
    step >>= 1;
  }
  audio::ImaStep(channel, code, audio::ImaOptions{});
  return code;
}

std::vector<uint8_t> EncodeImaMono(std::span<const int16_t> samples, bool low_first, int32_t initial) {
  audio::ImaChannel channel{0, initial};
  std::vector<uint8_t> bytes((samples.size() + 1) / 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    unsigned code = EncodeImaCode(channel, samples[i]);
    bool low = (i % 2 == 0) == low_first;
    bytes[i / 2] |= uint8_t(low ? code : code << 4);
  }
  return bytes;
}

std::vector<uint8_t> EncodeImaStereoHighLeft(std::span<const int16_t> samples, int32_t left_initial,
                                             int32_t right_initial) {
  audio::ImaChannel left{0, left_initial}, right{0, right_initial};
  std::vector<uint8_t> bytes(samples.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned high = EncodeImaCode(left, samples[2 * i]);
    bytes[i] = uint8_t(high << 4 | EncodeImaCode(right, samples[2 * i + 1]));
  }
  return bytes;
}

}  // namespace kvl::testgen
