#pragma once

#include <cstdint>

namespace kvl::rivulet {

// Where the compressed bytes come from. `read` places up to `wanted` bytes at
// `dest` and returns how many it placed; 0 means the data has ended.
struct ByteSource {
  uint32_t (*read)(void* context, uint8_t* dest, uint32_t wanted) = nullptr;
  void* context = nullptr;
};

}  // namespace kvl::rivulet
