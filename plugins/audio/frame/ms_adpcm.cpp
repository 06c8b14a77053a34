/*
 * Decodes Microsoft ADPCM blocks. Each channel's header fills an MsChannel with a coefficient
 * pair, the starting delta and two samples; Step predicts the next sample from the last two, adds
 * the signed code times delta, clips, and adapts the delta. Codes alternate between channels, so
 * code k belongs to channel k % channels.
 */
#include "plugins/audio/frame/ms_adpcm.h"

#include "plugins/common/little_endian.h"

namespace kvl::audio {
namespace {

constexpr int32_t kCoefficients[kMsAdpcmPredictors][2] = {{256, 0},  {512, -256}, {0, 0},     {192, 64},
                                                          {240, 0}, {460, -208}, {392, -232}};
constexpr int32_t kDeltaScale[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                     768, 614, 512, 409, 307, 230, 230, 230};

struct MsChannel {
  int32_t c1, c2;
  int32_t delta;
  int32_t s1, s2;  // the newer and the older sample
};

// Keeps the low 32 bits in two's complement, giving the wrapping arithmetic of the format.
int32_t Wrap(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

inline int16_t Step(MsChannel& ch, unsigned code) {
  // 4-bit two's complement: 9 gives -7, 7 stays 7.
  int32_t signed_code = (code & 8) != 0 ? int32_t(code) - 16 : int32_t(code);
  // Coefficients are scaled by 256. Example: pair {512, -256}, s1 100, s2 90 gives (51200 - 23040)
  // / 256 = 110.
  int32_t predicted = (ch.s1 * ch.c1 + ch.s2 * ch.c2) / 256;
  int32_t sample = Wrap(int64_t(predicted) + int64_t(signed_code) * ch.delta);
  sample = sample < -32768 ? -32768 : (sample > 32767 ? 32767 : sample);
  ch.s2 = ch.s1;
  ch.s1 = sample;
  // Example: delta 100 and code 4 (scale 307) give 30700 / 256 = 119.
  ch.delta = Wrap(int64_t(kDeltaScale[code]) * ch.delta) / 256;
  if (ch.delta < 16) ch.delta = 16;
  return int16_t(sample);
}

int32_t Field(const uint8_t* block, unsigned channels, unsigned field, unsigned channel) {
  // The fields follow the predictor bytes, each 16-bit field stored for all channels before the
  // next: 0 the delta, 1 the newer sample, 2 the older.
  return int16_t(common::LoadLe16(block + channels + 2 * (field * channels + channel)));
}

}  // namespace

uint32_t MsAdpcmBlockCapacity(uint32_t block_align, unsigned channels) {
  uint32_t header = 7 * channels;
  if (channels == 0 || block_align < header) return 0;
  return 2 + (block_align - header) * 2 / channels;
}

bool DecodeMsAdpcmBlock(const uint8_t* block, unsigned channels, uint32_t frames, uint8_t* out) {
  MsChannel state[2];
  for (unsigned c = 0; c < channels; ++c) {
    // Rejects an index outside the seven pairs before it indexes kCoefficients.
    if (block[c] >= kMsAdpcmPredictors) return false;
    state[c] = {kCoefficients[block[c]][0], kCoefficients[block[c]][1], Field(block, channels, 0, c),
                Field(block, channels, 1, c), Field(block, channels, 2, c)};
    // The older sample is frame 0 and the newer frame 1.
    common::StoreLe16(out + 2 * c, uint16_t(state[c].s2));
    common::StoreLe16(out + 2 * (channels + c), uint16_t(state[c].s1));
  }
  const uint8_t* codes = block + 7 * channels;
  uint8_t* o = out + 4 * channels;
  // Requires frames of at least 2; counts up to the capacity keep the codes inside the block.
  uint32_t count = (frames - 2) * channels;
  for (uint32_t k = 0; k < count; ++k) {
    // Even k take the high nibble, odd k the low one; in stereo each byte holds left, then right.
    unsigned code = (k & 1) != 0 ? codes[k / 2] & 15u : codes[k / 2] >> 4;
    common::StoreLe16(o + 2 * k, uint16_t(Step(state[k % channels], code)));
  }
  return true;
}

}  // namespace kvl::audio
