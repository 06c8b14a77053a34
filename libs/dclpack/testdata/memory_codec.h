// implode and explode between memory buffers, for tests, fuzz targets and
// benchmarks. The work area is a heap block of exactly the documented size,
// so a sanitizer sees any access past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace kvl::dcl::sample {

struct CodecOptions {
  size_t read_chunk = std::numeric_limits<size_t>::max();  // most bytes one read hands out
  size_t capacity = std::numeric_limits<size_t>::max();    // output kept; the rest is counted only
  size_t misalign = 0;                                     // offset of the work area from an aligned block
};

struct CodecResult {
  unsigned result = 0;
  std::vector<uint8_t> bytes;
  size_t offered = 0;  // bytes the routine wrote, kept or not
};

CodecResult ImplodeBuffer(std::span<const uint8_t> input, unsigned type, unsigned dict_size,
                          const CodecOptions& options = {});
CodecResult ExplodeBuffer(std::span<const uint8_t> input, const CodecOptions& options = {});

}  // namespace kvl::dcl::sample
