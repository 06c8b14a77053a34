// An encoder for CLU ADPCM, the sound of Revolution cluster files: a signed
// 16-bit initial predictor, then one code byte per sample (bits 0-2 a
// magnitude, bit 3 subtract, bits 4-7 a shift) that moves the predictor by
// magnitude << shift, wrapping in 16 bits.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kvl::testgen {

// The item bytes for mono 16-bit `samples` (at 22050 Hz, the rate the
// decoder plays them at): for each sample the code that brings the
// predictor nearest to it.
std::vector<uint8_t> EncodeCluAdpcm(std::span<const int16_t> samples);

}  // namespace kvl::testgen
