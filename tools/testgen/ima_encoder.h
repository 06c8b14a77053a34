// An IMA ADPCM encoder for test files: picks each 4-bit code by comparing
// the difference with the step, and follows the decoder's own step (with
// clipping) so that the state stays in line with a decoder's.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "plugins/audio/frame/ima_adpcm.h"

namespace kvl::testgen {

// The code for `target` from the channel's state; updates the state.
unsigned EncodeImaCode(audio::ImaChannel& channel, int32_t target);

// Two samples per byte, the first in the low four bits (`low_first`) or in
// the high four bits; an odd last sample is paired with code 0.
std::vector<uint8_t> EncodeImaMono(std::span<const int16_t> samples, bool low_first, int32_t initial = 0);

// Interleaved stereo, one frame per byte: left in the high four bits.
std::vector<uint8_t> EncodeImaStereoHighLeft(std::span<const int16_t> samples, int32_t left_initial = 0,
                                             int32_t right_initial = 0);

}  // namespace kvl::testgen
