// Samples the host cannot play (24- and 32-bit integers, 32- and 64-bit
// floats) converted to 16-bit PCM.
//
// Rounding: an integer sample is rounded to the nearest 16-bit value, a
// half step toward positive infinity ((x + half) >> shift), and limited to
// 32767 when the top values round up. A float sample has its full scale at
// 1.0: it is scaled by 32768 and rounded the same way, then limited to
// -32768 ... 32767 (infinities included); NaN gives 0. A float that holds a
// 24-bit value exactly thus gives the same 16-bit value as the integer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "plugins/audio/frame/byte_source.h"
#include "plugins/audio/wavdec/wav_sample_format.h"

namespace kvl::wavdec {

// `value` of 16 + `shift` bits, rounded to 16 bits (shift 1 ... 47).
int16_t RoundTo16Bits(int64_t value, unsigned shift);

int16_t FloatTo16Bits(double value);

// Bytes of one stored sample.
uint32_t WavSampleBytes(WavSampleCoding coding);

// Converts `count` samples at `in` to little-endian 16-bit PCM at `out`
// (2 x count bytes).
void ConvertWavSamples(WavSampleCoding coding, const uint8_t* in, size_t count, uint8_t* out);

struct WavConversion {
  WavSampleCoding coding;
  uint16_t channels;
};

// One Decode of converted samples: reads whole frames of the data that
// remain through `scratch` (which must hold at least one frame) and writes
// them as 16-bit PCM into `out`, at most `size` bytes, whole frames only.
// Subtracts what it read from `remaining`; returns the bytes written, 0 at
// the end of the data.
uint32_t DecodeConvertedWav(const WavConversion& conversion, audio::ByteSource& source, uint32_t& remaining,
                            std::span<uint8_t> scratch, uint8_t* out, uint32_t size);

}  // namespace kvl::wavdec
