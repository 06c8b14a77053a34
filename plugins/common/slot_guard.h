// The last resort at the plug-in's boundary: no C++ exception may leave a
// slot into the host. A slot that meets one returns its failure value; a
// slot that reports errors sets the system's code for the cause.
#pragma once

#include "platform/last_error.h"

#include <new>

namespace kvl::common {

// Call only inside a catch handler: out of memory, or data that could not be
// handled.
inline void SetErrorOfCurrentException() noexcept {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    kvl::platform::SetLastErrorCode(kvl::platform::SystemError::kOutOfMemory);
  } catch (...) {
    kvl::platform::SetLastErrorCode(kvl::platform::SystemError::kInvalidData);
  }
}

}  // namespace kvl::common
