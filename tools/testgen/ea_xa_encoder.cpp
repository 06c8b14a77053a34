/*
 * Encodes EA ADPCM by exhaustive search. EncodeEaBlock tries every coefficient index and shift on
 * copies of the channel state, scoring each with TryBlock, which quantizes with QuantizeSample and
 * reconstructs with the decoder's EaStep so the errors match playback. EncodeEaXa pads to whole
 * blocks and calls EncodeEaBlock per block and channel in order, since each call leaves the state
 * where the decoder would be.
 */
#include "tools/testgen/ea_xa_encoder.h"

#include <algorithm>
#include <limits>

namespace kvl::testgen {
namespace {

constexpr unsigned kFrames = audio::kEaFramesPerBlock;

// The code whose reconstruction lies nearest the wanted sample.
unsigned QuantizeSample(const audio::EaChannel& c, int32_t wanted) {
  int64_t predicted = int64_t(c.newer) * c.first + int64_t(c.older) * c.second + 128;
  int64_t step = int64_t(1) << (28 - c.shift);
  int64_t ideal = int64_t(wanted) * 256 + 128 - predicted;
  // Rounds to the nearest multiple of the step, with halves going away from zero, then clamps to a
  // signed nibble; -8.6 steps becomes -9, is clamped to -8, and is returned as 8.
  int64_t n = ideal >= 0 ? (ideal + step / 2) / step : -((-ideal + step / 2) / step);
  n = std::clamp<int64_t>(n, -8, 7);
  return unsigned(n) & 15;
}

// Encodes the block with one choice; stops early once the error exceeds
// `limit`. Returns the error (or a value above the limit).
uint64_t TryBlock(audio::EaChannel c, const int16_t* samples, size_t stride, uint64_t limit, uint8_t* codes) {
  uint64_t error = 0;
  for (unsigned i = 0; i < kFrames; ++i) {
    int32_t wanted = samples[i * stride];
    unsigned code = QuantizeSample(c, wanted);
    int32_t got = audio::EaStep(c, code, true);
    int64_t diff = int64_t(got) - wanted;
    error += uint64_t(diff * diff);
    if (codes != nullptr) codes[i] = uint8_t(code);
    if (error > limit) break;
  }
  return error;
}

}  // namespace

EaBlockChoice EncodeEaBlock(audio::EaChannel& channel, const int16_t* samples, size_t stride, uint8_t codes[28]) {
  EaBlockChoice best{0, 8, std::numeric_limits<uint64_t>::max()};
  for (unsigned index = 0; index < 4; ++index) {
    for (unsigned shift = 8; shift <= 23; ++shift) {
      audio::EaChannel trial = channel;
      audio::SetEaBlockParameters(trial, index, shift);
      // The best error so far is the limit, so a trial stops once it can no longer win; ties keep
      // the earlier index and shift.
      uint64_t error = TryBlock(trial, samples, stride, best.error, nullptr);
      if (error < best.error) best = {uint8_t(index), uint8_t(shift), error};
    }
  }
  audio::SetEaBlockParameters(channel, best.index, best.shift);
  audio::EaChannel start = channel;
  // TryBlock works on a copy, so this second pass, with no limit, records all 28 codes, and the
  // loop below advances the real channel state.
  TryBlock(start, samples, stride, std::numeric_limits<uint64_t>::max(), codes);
  for (unsigned i = 0; i < kFrames; ++i) audio::EaStep(channel, codes[i], true);
  return best;
}

std::vector<uint8_t> EncodeEaXa(std::span<const int16_t> samples, unsigned channels) {
  size_t frames = samples.size() / channels;
  size_t blocks = (frames + kFrames - 1) / kFrames;
  // For example, 30 frames become 2 blocks of 28; each block writes one header byte per channel,
  // then 14 code bytes per channel.
  std::vector<int16_t> padded(blocks * kFrames * channels, 0);
  std::copy(samples.begin(), samples.begin() + frames * channels, padded.begin());

  std::vector<uint8_t> out;
  out.reserve(blocks * 15 * channels);
  audio::EaChannel state[2] = {};
  uint8_t codes[2][kFrames];
  for (size_t b = 0; b < blocks; ++b) {
    const int16_t* block = padded.data() + b * kFrames * channels;
    uint8_t header[2];
    for (unsigned ch = 0; ch < channels; ++ch) {
      EaBlockChoice choice = EncodeEaBlock(state[ch], block + ch, channels, codes[ch]);
      header[ch] = uint8_t(choice.index << 4 | (choice.shift - 8));
    }
    out.insert(out.end(), header, header + channels);
    for (unsigned i = 0; i < kFrames; i += 2) {
      for (unsigned ch = 0; ch < channels; ++ch) out.push_back(uint8_t(codes[ch][i] << 4 | codes[ch][i + 1]));
    }
  }
  return out;
}

}  // namespace kvl::testgen
