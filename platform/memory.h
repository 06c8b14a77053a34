// Blocks that one library allocates and another frees (playlist nodes,
// decoder state, entry chains): the system's shared heap, zero-filled.
#pragma once

#include <cstddef>

namespace kvl::platform {

// A zero-filled block, or null when memory runs out.
void* AllocShared(size_t bytes);
// Frees a block of AllocShared (null is allowed); false when the free fails.
bool FreeShared(void* block);

}  // namespace kvl::platform
