#pragma once

#include <cstdint>
#include <vector>

namespace kvl::rivulet::test {

// A deliberately plain ACM decoder: one bit at a time, fillers decoded bit
// by bit, the transform column by column with the carried state kept as
// interleaved pairs (16-bit halves in the first pass). Slow; used only to
// check the real decoder. Bytes past the end of `stream` read as zero.
// Returns every sample of the stream.
std::vector<int16_t> ReferenceDecode(const std::vector<uint8_t>& stream);

}  // namespace kvl::rivulet::test
