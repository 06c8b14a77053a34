// The wave format record handed to a codec for compressed data, and the
// buffer its source bytes are read into.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kvl::wavdec {

// A copy of the "fmt " body that a codec can read safely: at least 18 bytes
// (missing fields zero), and an extra-size field no larger than the extra
// bytes actually present, so that the codec never reads past the record.
std::vector<uint8_t> MakeCodecFormatRecord(std::span<const uint8_t> fmt_body);

// The source buffer of data that is converted: the whole units (blocks of
// compressed data, frames of wide samples; above 0) that fit 64000 bytes,
// or one unit when a unit is larger.
uint32_t WavConversionBufferSize(uint32_t unit);

}  // namespace kvl::wavdec
