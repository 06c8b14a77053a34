/*
 * Decodes IMA ADPCM codes into PCM. The sample step is a template over the clipping and
 * enhancement options, and WithOptions maps the runtime ImaOptions onto one of four
 * instantiations, so each layout loop in Layouts runs without option tests. ImaStep picks from the
 * same four for single steps, so a code-by-code decode matches the layouts. Each layout decoder
 * works on a local copy of the channel state and writes it back after the whole buffer, so the
 * caller's state carries into the next call. RIFF WAVE blocks start each channel from its own
 * header and always clip without enhancement.
 */
#include "plugins/audio/frame/ima_adpcm.h"

#include <type_traits>

#include "plugins/common/little_endian.h"

namespace kvl::audio {
namespace {

// The step with the refinements fixed at compile time, so that the byte
// loops below carry no option tests.
template <bool kClip, bool kEnhance>
inline int32_t Step(ImaChannel& c, unsigned code) {
  // Indexes the table directly, so step_index must already be within 0..88 on entry; the clamp
  // below keeps it there for the next step.
  int32_t step = kImaStepTable[c.step_index];
  // Example: step 16 and code 5 give diff 2, plus 16 for bit 4, plus 4 for bit 1, which is 22; bit
  // 8 is clear, so the sample rises by 22.
  int32_t diff = step >> 3;
  if (code & 4) diff += step;
  if (code & 2) diff += step >> 1;
  if (code & 1) diff += step >> 2;
  // The add is done unsigned so that a sample far from zero wraps at 32 bits instead of
  // overflowing a signed int.
  uint32_t sample = uint32_t(c.sample);
  sample = (code & 8) ? sample - uint32_t(diff) : sample + uint32_t(diff);
  int32_t s = int32_t(sample);
  int32_t index = c.step_index + kImaIndexTable[code & 15];
  // Example: index 87 with code 7 (+8) gives 95, which is stored as 88; index 0 with code 1 (-1)
  // stays 0.
  c.step_index = index < 0 ? 0 : (index > kImaMaxStepIndex ? kImaMaxStepIndex : index);
  if constexpr (kClip) s = s < -32768 ? -32768 : (s > 32767 ? 32767 : s);
  // Runs after clipping: 5 becomes 4, -5 becomes -4, 0 stays 0, and a clipped -32768 becomes
  // -32767.
  if constexpr (kEnhance) s -= (s > 0) - (s < 0);
  c.sample = s;
  return s;
}

// Stores the low 16 bits little-endian, whatever the host's byte order.
inline void Put16(uint8_t* out, int32_t sample) {
  uint16_t v = ImaPcm16(sample);
  out[0] = uint8_t(v);
  out[1] = uint8_t(v >> 8);
}

template <bool kClip, bool kEnhance>
struct Layouts {
  // Byte i gives two samples: its low nibble goes to out[4i], its high nibble to out[4i+2].
  static size_t MonoLowFirst16(ImaChannel& c, const uint8_t* src, size_t size, uint8_t* out) {
    ImaChannel ch = c;
    for (size_t i = 0; i < size; ++i) {
      Put16(out + 4 * i, Step<kClip, kEnhance>(ch, src[i] & 15u));
      Put16(out + 4 * i + 2, Step<kClip, kEnhance>(ch, src[i] >> 4));
    }
    c = ch;
    return size * 4;
  }
  static size_t MonoLowFirst8(ImaChannel& c, const uint8_t* src, size_t size, uint8_t* out) {
    ImaChannel ch = c;
    for (size_t i = 0; i < size; ++i) {
      out[2 * i] = ImaPcm8(Step<kClip, kEnhance>(ch, src[i] & 15u));
      out[2 * i + 1] = ImaPcm8(Step<kClip, kEnhance>(ch, src[i] >> 4));
    }
    c = ch;
    return size * 2;
  }
  static size_t MonoHighFirst16(ImaChannel& c, const uint8_t* src, size_t size, uint8_t* out) {
    ImaChannel ch = c;
    for (size_t i = 0; i < size; ++i) {
      Put16(out + 4 * i, Step<kClip, kEnhance>(ch, src[i] >> 4));
      Put16(out + 4 * i + 2, Step<kClip, kEnhance>(ch, src[i] & 15u));
    }
    c = ch;
    return size * 4;
  }
  // c must point to two channels; left and right never share state.
  static size_t StereoHighLeft16(ImaChannel* c, const uint8_t* src, size_t size, uint8_t* out) {
    ImaChannel left = c[0], right = c[1];
    for (size_t i = 0; i < size; ++i) {
      Put16(out + 4 * i, Step<kClip, kEnhance>(left, src[i] >> 4));
      Put16(out + 4 * i + 2, Step<kClip, kEnhance>(right, src[i] & 15u));
    }
    c[0] = left;
    c[1] = right;
    return size * 4;
  }
};

// Calls body(clip, enhance) with the options as compile-time constants.
template <class Body>
size_t WithOptions(const ImaOptions& o, Body body) {
  using On = std::true_type;
  using Off = std::false_type;
  // Example: clipping on and enhancement off calls body(true_type, false_type), which the lambdas
  // turn into Layouts<true, false>.
  if (o.use_clipping) return o.use_enhancement ? body(On{}, On{}) : body(On{}, Off{});
  return o.use_enhancement ? body(Off{}, On{}) : body(Off{}, Off{});
}

}  // namespace

int32_t ImaStep(ImaChannel& channel, unsigned code, const ImaOptions& options) {
  if (options.use_clipping) {
    return options.use_enhancement ? Step<true, true>(channel, code) : Step<true, false>(channel, code);
  }
  return options.use_enhancement ? Step<false, true>(channel, code) : Step<false, false>(channel, code);
}

size_t DecodeImaMonoLowFirst16(ImaChannel& channel, const uint8_t* src, size_t size, uint8_t* out,
                               const ImaOptions& options) {
  return WithOptions(options, [&](auto clip, auto enhance) {
    return Layouts<decltype(clip)::value, decltype(enhance)::value>::MonoLowFirst16(channel, src, size, out);
  });
}

size_t DecodeImaMonoLowFirst8(ImaChannel& channel, const uint8_t* src, size_t size, uint8_t* out,
                              const ImaOptions& options) {
  return WithOptions(options, [&](auto clip, auto enhance) {
    return Layouts<decltype(clip)::value, decltype(enhance)::value>::MonoLowFirst8(channel, src, size, out);
  });
}

size_t DecodeImaMonoHighFirst16(ImaChannel& channel, const uint8_t* src, size_t size, uint8_t* out,
                                const ImaOptions& options) {
  return WithOptions(options, [&](auto clip, auto enhance) {
    return Layouts<decltype(clip)::value, decltype(enhance)::value>::MonoHighFirst16(channel, src, size, out);
  });
}

size_t DecodeImaStereoHighLeft16(ImaChannel* channels, const uint8_t* src, size_t size, uint8_t* out,
                                 const ImaOptions& options) {
  return WithOptions(options, [&](auto clip, auto enhance) {
    return Layouts<decltype(clip)::value, decltype(enhance)::value>::StereoHighLeft16(channels, src, size, out);
  });
}

// Example: mono with block_align 256 has 252 code bytes, so 1 + 504 = 505 frames; stereo with 2048
// has 2040 code bytes, 255 groups of 8, so 1 + 2040 = 2041.
uint32_t ImaWavBlockCapacity(uint32_t block_align, unsigned channels) {
  uint32_t headers = 4 * channels;
  if (channels == 0 || block_align < headers) return 0;
  uint32_t codes = block_align - headers;
  // Mono counts every code byte, a trailing partial group included.
  if (channels == 1) return 1 + 2 * codes;
  // For two channels each 8 bytes (4 per channel) give 8 frames; a remainder shorter than 8 bytes
  // is dropped.
  return 1 + 8 * (codes / headers);
}

size_t DecodeImaWavBlock(const uint8_t* block, unsigned channels, uint32_t frames, uint8_t* out) {
  if (frames == 0) return 0;
  const uint32_t stride = 2 * channels;
  const uint8_t* codes = block + 4 * channels;
  for (unsigned c = 0; c < channels; ++c) {
    const uint8_t* header = block + 4 * c;
    int32_t first = int16_t(common::LoadLe16(header));
    // header[2] is an unsigned byte, so only the upper bound needs clamping.
    ImaChannel state{header[2] > kImaMaxStepIndex ? kImaMaxStepIndex : int32_t(header[2]), first};
    uint8_t* o = out + 2 * c;
    // The header's sample is frame 0 itself; the codes produce frames 1 to frames - 1.
    Put16(o, first);
    for (uint32_t k = 0; k + 1 < frames; ++k) {
      // Groups of all channels alternate, so code k of channel c lies in group k/8 at
      // (k/8)*4*channels + 4*c, byte (k%8)/2. Example: stereo, c = 1, k = 9 gives 8 + 4 + 0 = byte
      // 12, high nibble since k is odd.
      uint8_t byte = codes[(k / 8) * 4 * channels + 4 * c + (k % 8) / 2];
      unsigned code = (k & 1) != 0 ? byte >> 4 : byte & 15u;
      Put16(o + (k + 1) * stride, Step<true, false>(state, code));
    }
  }
  return size_t(frames) * stride;
}

}  // namespace kvl::audio
