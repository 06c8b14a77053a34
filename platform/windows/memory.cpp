/*
 * GPTR blocks are fixed and zero-filled; freeing null counts as success, and GlobalFree returns
 * null when it succeeds.
 */
#include "platform/memory.h"

#include <windows.h>

namespace kvl::platform {

void* AllocShared(size_t bytes) { return GlobalAlloc(GPTR, bytes); }

bool FreeShared(void* block) { return block == nullptr || GlobalFree(block) == nullptr; }

}  // namespace kvl::platform
