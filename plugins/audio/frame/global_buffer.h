// Buffers a decoder state points to, from the global heap.
#pragma once

#include <windows.h>

namespace kvl::audio {

// Frees the buffer (if any) and clears the pointer; false when the free
// fails, which Close reports.
template <class T>
bool FreeGlobalBuffer(T*& buffer) {
  if (buffer != nullptr && GlobalFree(buffer) != nullptr) return false;
  buffer = nullptr;
  return true;
}

}  // namespace kvl::audio
