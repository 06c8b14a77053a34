/*
 * Milliseconds since the system started, wrapping at 32 bits, and the process id on Windows.
 */
#include "platform/clock.h"

#include <windows.h>

namespace kvl::platform {

uint32_t TickCount() { return GetTickCount(); }

uint32_t ProcessNumber() { return GetCurrentProcessId(); }

}  // namespace kvl::platform
