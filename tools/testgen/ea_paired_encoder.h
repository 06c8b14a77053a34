// EA ADPCM encoder in the paired framing (blocks of up to 28 frames: mono
// one header byte and a byte per two samples; stereo a coefficient byte, a
// shift byte and a byte per frame, left in the high four bits).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kvl::testgen {

// Interleaved 16-bit samples (channels 1 or 2) to paired blocks. With
// `shorten_last` the last block holds only the frames that remain (a mono
// block of n frames has 1 + n / 2 bytes, a stereo one 2 + n); otherwise it is
// filled up with silence to a full block (15 or 30 bytes).
std::vector<uint8_t> EncodeEaPaired(std::span<const int16_t> samples, unsigned channels, bool shorten_last);

}  // namespace kvl::testgen
