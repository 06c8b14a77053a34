// The last resort at the plug-in's boundary: no C++ exception may leave a
// slot into the host. A slot that meets one returns its failure value; a
// slot that reports errors sets the system's code for the cause.
#pragma once

#include <windows.h>

#include <new>

namespace kvl::common {

// Call only inside a catch handler: out of memory, or data that could not be
// handled.
inline void SetErrorOfCurrentException() noexcept {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  } catch (...) {
    SetLastError(ERROR_INVALID_DATA);
  }
}

}  // namespace kvl::common
