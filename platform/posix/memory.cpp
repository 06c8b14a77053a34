#include "platform/memory.h"

#include <cstdlib>

namespace kvl::platform {

// Every library of the process shares the C library's heap.
void* AllocShared(size_t bytes) { return std::calloc(1, bytes == 0 ? 1 : bytes); }

bool FreeShared(void* block) {
  std::free(block);
  return true;
}

}  // namespace kvl::platform
