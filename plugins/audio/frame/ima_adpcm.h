// IMA ADPCM: 4-bit adaptive differential coding with one step index and one
// sample per channel. One sample step, with two switchable refinements
// (clipping to 16 bits, and moving every nonzero sample one step towards
// zero), and the byte layouts of the plug-ins that use it:
//  - mono, low four bits first (two samples per byte);
//  - mono, high four bits first (two samples per byte);
//  - stereo, the high four bits for the left channel and the low four bits
//    for the right (one frame per byte);
//  - RIFF WAVE blocks (below).
// PCM is written as interleaved 16-bit little-endian samples, or as unsigned
// 8-bit samples (the high byte with its top bit inverted).
#pragma once

#include <cstddef>
#include <cstdint>

namespace kvl::audio {

inline constexpr int16_t kImaStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

inline constexpr int16_t kImaIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

inline constexpr int32_t kImaMaxStepIndex = 88;

// State of one channel: both fields start at 0 unless the format supplies
// an initial sample. The step index stays within 0..88.
struct ImaChannel {
  int32_t step_index;
  int32_t sample;
};

struct ImaOptions {
  bool use_clipping = true;      // limit the sample to -32768..32767
  bool use_enhancement = false;  // after clipping, move a nonzero sample one towards 0
};

// One sample step for the 4-bit code (0-15): the difference is built from
// the step by shifts and adds. Returns the new sample, which is also the
// prediction for the next code. Without clipping the sample keeps its full
// value; the arithmetic wraps at 32 bits.
int32_t ImaStep(ImaChannel& channel, unsigned code, const ImaOptions& options);

// The output forms of a sample: its low 16 bits, or the unsigned 8-bit
// sample (sample >> 8) + 128 modulo 256.
inline uint16_t ImaPcm16(int32_t sample) { return uint16_t(uint32_t(sample)); }
inline uint8_t ImaPcm8(int32_t sample) { return uint8_t((sample >> 8) + 128); }

// Mono, the low four bits of each byte first: `size` bytes give 2 x size
// samples. Return the bytes written (4 x size, or 2 x size for 8-bit).
size_t DecodeImaMonoLowFirst16(ImaChannel& channel, const uint8_t* src, size_t size, uint8_t* out,
                               const ImaOptions& options);
size_t DecodeImaMonoLowFirst8(ImaChannel& channel, const uint8_t* src, size_t size, uint8_t* out,
                              const ImaOptions& options);

// Mono, the high four bits of each byte first; 4 x size bytes written.
size_t DecodeImaMonoHighFirst16(ImaChannel& channel, const uint8_t* src, size_t size, uint8_t* out,
                                const ImaOptions& options);

// Stereo, one frame per byte: the high four bits for channels[0] (left),
// the low four bits for channels[1] (right); 4 x size bytes written.
size_t DecodeImaStereoHighLeft16(ImaChannel* channels, const uint8_t* src, size_t size, uint8_t* out,
                                 const ImaOptions& options);

// RIFF WAVE blocks of 1 or 2 channels: per channel a 4-byte header (the
// first sample, 16-bit; the step index, a byte taken as 88 when larger; a
// reserved byte), then groups of 4 bytes for each channel in turn, each
// holding 8 codes with the low four bits first. Samples are clipped.

// Frames a block of `block_align` bytes holds, the header's included; 0
// when it is shorter than the headers. Stereo counts whole groups only.
uint32_t ImaWavBlockCapacity(uint32_t block_align, unsigned channels);

// Decodes the first `frames` frames of a block (at most its capacity) into
// interleaved 16-bit PCM; returns the bytes written.
size_t DecodeImaWavBlock(const uint8_t* block, unsigned channels, uint32_t frames, uint8_t* out);

}  // namespace kvl::audio
