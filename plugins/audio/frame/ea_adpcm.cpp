/*
 * Decodes EA ADPCM by loading each channel's state into a Predictor, running the sample step over
 * a block's nibbles and saving the state back, so successive calls continue one stream. Each block
 * header chooses a coefficient pair and a shift; the two framings differ in where the headers sit
 * and in the order of the nibbles. Clipping is a template parameter, so each loop is compiled once
 * with the clamp and once without it.
 */
#include "plugins/audio/frame/ea_adpcm.h"

#include <algorithm>

#include "plugins/common/little_endian.h"

namespace kvl::audio {
namespace {

// Working copy of a channel's state, kept in registers while a block is
// decoded (the output pointer would otherwise force reloads of the state).
struct Predictor {
  int32_t older;
  int32_t newer;
  int32_t first;
  int32_t second;
  unsigned shift;

  explicit Predictor(const EaChannel& c)
      : older(c.older), newer(c.newer), first(c.first), second(c.second), shift(c.shift) {}

  void SaveTo(EaChannel& c) const {
    c.older = older;
    c.newer = newer;
    c.first = first;
    c.second = second;
    c.shift = uint8_t(shift);
  }

  void SetHeader(unsigned index, unsigned shift_value) {
    // Index 15 reaches entry 19, the last entry of the 20-entry table.
    first = kEaCoefficients[index & 15];
    second = kEaCoefficients[(index & 15) + 4];
    shift = shift_value;
  }

  // The 32-bit arithmetic is done unsigned so that it wraps without
  // undefined behaviour when unclipped samples grow.
  template <bool kClip>
  int32_t Step(unsigned code) {
    // Puts the 4-bit code in the top bits as a signed value and shifts it down arithmetically.
    // Code 0xF with shift 20 gives -256; with both samples 0, the sum is -128, which gives -1
    // after the rounding shift.
    int32_t d = int32_t(uint32_t(code) << 28) >> shift;
    uint32_t sum = uint32_t(d) + uint32_t(newer) * uint32_t(first) + uint32_t(older) * uint32_t(second) + 128u;
    int32_t s = int32_t(sum) >> 8;
    // The clamp comes before the sample becomes `newer`, so the next prediction uses the clipped
    // value.
    if constexpr (kClip) s = std::clamp(s, -32768, 32767);
    older = newer;
    newer = s;
    return s;
  }
};

inline void Put(uint8_t* out, int32_t s) { common::StoreLe16(out, uint16_t(s)); }

template <bool kClip>
void DecodeXaMono(EaChannel& state, const uint8_t* src, size_t blocks, uint8_t* out) {
  Predictor p(state);
  for (size_t b = 0; b < blocks; ++b, src += 15) {
    // In the header byte, the high nibble is the coefficient index and the low nibble is the shift
    // minus 8. The 14 data bytes that follow give 28 samples, high nibble first.
    p.SetHeader(src[0] >> 4, (src[0] & 15) + 8);
    for (unsigned i = 1; i < 15; ++i, out += 4) {
      Put(out, p.Step<kClip>(src[i] >> 4));
      Put(out + 2, p.Step<kClip>(src[i] & 15));
    }
  }
  p.SaveTo(state);
}

template <bool kClip>
void DecodeXaStereo(EaChannel* state, const uint8_t* src, size_t blocks, uint8_t* out) {
  Predictor left(state[0]);
  Predictor right(state[1]);
  for (size_t b = 0; b < blocks; ++b, src += 30) {
    left.SetHeader(src[0] >> 4, (src[0] & 15) + 8);
    right.SetHeader(src[1] >> 4, (src[1] & 15) + 8);
    // Each left/right pair of data bytes yields two frames, the high nibbles first and then the
    // low ones, so out advances 8 bytes per pair.
    for (unsigned i = 2; i < 30; i += 2, out += 8) {
      Put(out, left.Step<kClip>(src[i] >> 4));
      Put(out + 2, right.Step<kClip>(src[i + 1] >> 4));
      Put(out + 4, left.Step<kClip>(src[i] & 15));
      Put(out + 6, right.Step<kClip>(src[i + 1] & 15));
    }
  }
  left.SaveTo(state[0]);
  right.SaveTo(state[1]);
}

template <bool kClip>
unsigned DecodePairedMono(EaChannel& state, const uint8_t* block, size_t data_bytes, uint8_t* out,
                          bool narrow_low) {
  Predictor p(state);
  p.SetHeader(block[0] >> 4, (block[0] & 15) + 8);
  for (size_t i = 1; i <= data_bytes; ++i, out += 4) {
    Put(out, p.Step<kClip>(block[i] >> 4));
    Put(out + 2, p.Step<kClip>(block[i] & 15));
    // Only `newer`, the low-nibble sample, is narrowed; `older` keeps the high-nibble sample at
    // full width.
    if (narrow_low) p.newer = int16_t(uint16_t(p.newer));
  }
  p.SaveTo(state);
  return unsigned(data_bytes * 2);
}

template <bool kClip>
unsigned DecodePairedStereo(EaChannel* state, const uint8_t* block, size_t data_bytes, uint8_t* out) {
  Predictor left(state[0]);
  Predictor right(state[1]);
  // Stereo headers are split differently: byte 0 holds both indices (left in the high nibble) and
  // byte 1 holds both shifts.
  left.SetHeader(block[0] >> 4, (block[1] >> 4) + 8);
  right.SetHeader(block[0] & 15, (block[1] & 15) + 8);
  for (size_t i = 2; i < 2 + data_bytes; ++i, out += 4) {
    Put(out, left.Step<kClip>(block[i] >> 4));
    Put(out + 2, right.Step<kClip>(block[i] & 15));
  }
  left.SaveTo(state[0]);
  right.SaveTo(state[1]);
  return unsigned(data_bytes);
}

}  // namespace

void SetEaBlockParameters(EaChannel& channel, unsigned index, unsigned shift) {
  Predictor p(channel);
  p.SetHeader(index, shift);
  p.SaveTo(channel);
}

int32_t EaStep(EaChannel& channel, unsigned code, bool use_clipping) {
  Predictor p(channel);
  int32_t s = use_clipping ? p.Step<true>(code & 15) : p.Step<false>(code & 15);
  p.SaveTo(channel);
  return s;
}

size_t DecodeEaXaBlocks(EaChannel* state, unsigned channels, const uint8_t* src, size_t blocks,
                        uint8_t* out, bool use_clipping) {
  if (channels == 1) {
    use_clipping ? DecodeXaMono<true>(state[0], src, blocks, out)
                 : DecodeXaMono<false>(state[0], src, blocks, out);
  } else if (channels == 2) {
    use_clipping ? DecodeXaStereo<true>(state, src, blocks, out)
                 : DecodeXaStereo<false>(state, src, blocks, out);
  } else {
    // Any other channel count writes nothing and reports 0 bytes.
    return 0;
  }
  return blocks * kEaXaPcmBytesPerChannel * channels;
}

unsigned DecodeEaPairedBlock(EaChannel* state, unsigned channels, const uint8_t* block, size_t size,
                             uint8_t* out, const EaPairedOptions& options) {
  size_t header = channels == 1 ? 1 : 2;
  if ((channels != 1 && channels != 2) || size <= header) return 0;
  // Data is capped at a full block: at most 14 bytes in mono (28 frames) or 28 in stereo. A
  // 10-byte mono block gives 9 data bytes and 18 frames.
  size_t data_bytes = std::min(size, EaPairedBlockBytes(channels)) - header;
  if (channels == 1) {
    bool narrow = options.narrow_mono_low_nibble;
    return options.use_clipping ? DecodePairedMono<true>(state[0], block, data_bytes, out, narrow)
                                : DecodePairedMono<false>(state[0], block, data_bytes, out, narrow);
  }
  return options.use_clipping ? DecodePairedStereo<true>(state, block, data_bytes, out)
                              : DecodePairedStereo<false>(state, block, data_bytes, out);
}

}  // namespace kvl::audio
