// The data buffers the plug-ins keep beside their decoder state, in the
// global heap like the state itself.
#pragma once

#include "platform/memory.h"

#include <cstdint>

namespace kvl::audio {

// A zero-filled buffer of `size` bytes; null when it cannot be allocated.
inline uint8_t* NewGlobalBuffer(uint32_t size) { return static_cast<uint8_t*>(kvl::platform::AllocShared(size)); }

// Frees the buffer (if any) and clears the pointer; false when the free
// fails, which Close reports.
template <class T>
bool FreeGlobalBuffer(T*& buffer) {
  if (buffer != nullptr && !kvl::platform::FreeShared(buffer)) return false;
  buffer = nullptr;
  return true;
}

}  // namespace kvl::audio
