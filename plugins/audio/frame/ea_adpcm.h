// EA ADPCM: 4-bit adaptive differential coding with a two-tap predictor per
// channel. One sample step and one coefficient table, two framings:
//  - XA framing: blocks of 15 bytes per channel (header byte(s), then data
//    bytes; stereo data bytes alternate left, right);
//  - paired framing: blocks of up to 28 frames (mono: one header byte and a
//    byte per two samples; stereo: a coefficient byte, a shift byte and a
//    byte per frame, left in the high four bits).
// PCM is written as interleaved 16-bit little-endian samples.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kvl::audio {

// First coefficient of index k is entry k, the second entry k + 4. Indices
// above 3 read further into the same table.
inline constexpr int32_t kEaCoefficients[20] = {0, 240, 460, 392, 0,  0, -208, -220, 0,  1,
                                                 3, 4,   7,   8,   10, 11, 0,   -1,   -3, -4};

inline constexpr unsigned kEaFramesPerBlock = 28;
inline constexpr unsigned kEaXaBlockBytesPerChannel = 15;
inline constexpr unsigned kEaXaPcmBytesPerChannel = kEaFramesPerBlock * 2;

// Predictor state of one channel. A channel starts with both samples 0.
struct EaChannel {
  int32_t older;
  int32_t newer;
  int32_t second;
  int32_t first;
  uint8_t shift;  // 8 to 23
};

// Sets the coefficients of index k (0-15) and the shift (8-23).
void SetEaBlockParameters(EaChannel& channel, unsigned index, unsigned shift);

// One sample step for the 4-bit code (0-15). Returns the full-width sample;
// the output sample is its low 16 bits. With clipping the sample is limited
// to -32768..32767 before it is kept and returned. Without clipping the
// predictor keeps the full value; the arithmetic wraps at 32 bits.
int32_t EaStep(EaChannel& channel, unsigned code, bool use_clipping);

// XA framing: decodes `blocks` whole blocks of 15 x channels bytes (channels
// 1 or 2; channel states in `state`) into 56 x channels bytes of PCM each.
// Returns the bytes written.
size_t DecodeEaXaBlocks(EaChannel* state, unsigned channels, const uint8_t* src, size_t blocks,
                        uint8_t* out, bool use_clipping);

struct EaPairedOptions {
  bool use_clipping = true;
  // The bank variant: in mono, after the sample from the low four bits of a
  // data byte, the predictor keeps that sample cut to 16 bits and
  // sign-extended. Makes a difference only without clipping.
  bool narrow_mono_low_nibble = false;
};

// Size of a full paired block: 15 bytes (mono) or 30 (stereo).
inline constexpr size_t EaPairedBlockBytes(unsigned channels) { return channels == 1 ? 15 : 30; }

// Paired framing: decodes one block of `size` bytes (header bytes, then as
// many data bytes as given, at most a full block's) and returns the frames
// written: two per data byte in mono, one in stereo; 0 when the header is
// incomplete.
unsigned DecodeEaPairedBlock(EaChannel* state, unsigned channels, const uint8_t* block, size_t size,
                             uint8_t* out, const EaPairedOptions& options);

}  // namespace kvl::audio
