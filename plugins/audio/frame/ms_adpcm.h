// Microsoft ADPCM as RIFF WAVE stores it, for 1 or 2 channels. A block
// starts with a header: the predictor index of each channel (a byte), then
// the 16-bit delta, the newer and the older sample, each field for every
// channel in turn; the two samples are the block's first frames, the older
// one first. Then come 4-bit codes for the channels in turn, the high four
// bits of a byte first. The predictor indexes pick one of the seven
// standard coefficient pairs; the pairs a format record lists are not read.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kvl::audio {

inline constexpr unsigned kMsAdpcmPredictors = 7;

// Frames a block of `block_align` bytes holds, the two of the header
// included; 0 when it is shorter than the header.
uint32_t MsAdpcmBlockCapacity(uint32_t block_align, unsigned channels);

// Decodes the first `frames` frames (2 up to the capacity) of a block into
// interleaved 16-bit PCM. The arithmetic is 32-bit and wraps; each sample
// is clipped to 16 bits, and the delta never falls below 16. Returns false,
// writing nothing, when a predictor index is 7 or more.
bool DecodeMsAdpcmBlock(const uint8_t* block, unsigned channels, uint32_t frames, uint8_t* out);

}  // namespace kvl::audio
