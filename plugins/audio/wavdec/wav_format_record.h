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

// The source buffer of compressed data: the whole blocks that fit 64000
// bytes, or one block when a block is larger (block align above 0).
uint32_t WavConversionBufferSize(uint16_t block_align);

}  // namespace kvl::wavdec
