#include "plugins/audio/frame/ima_adpcm.h"

#include <type_traits>

namespace kvl::audio {
namespace {

// The step with the refinements fixed at compile time, so that the byte
// loops below carry no option tests.
template <bool kClip, bool kEnhance>
inline int32_t Step(ImaChannel& c, unsigned code) {
  int32_t step = kImaStepTable[c.step_index];
  int32_t diff = step >> 3;
  if (code & 4) diff += step;
  if (code & 2) diff += step >> 1;
  if (code & 1) diff += step >> 2;
  uint32_t sample = uint32_t(c.sample);
  sample = (code & 8) ? sample - uint32_t(diff) : sample + uint32_t(diff);
  int32_t s = int32_t(sample);
  int32_t index = c.step_index + kImaIndexTable[code & 15];
  c.step_index = index < 0 ? 0 : (index > kImaMaxStepIndex ? kImaMaxStepIndex : index);
  if constexpr (kClip) s = s < -32768 ? -32768 : (s > 32767 ? 32767 : s);
  if constexpr (kEnhance) s -= (s > 0) - (s < 0);
  c.sample = s;
  return s;
}

inline void Put16(uint8_t* out, int32_t sample) {
  uint16_t v = ImaPcm16(sample);
  out[0] = uint8_t(v);
  out[1] = uint8_t(v >> 8);
}

template <bool kClip, bool kEnhance>
struct Layouts {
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

}  // namespace kvl::audio
