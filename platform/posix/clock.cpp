/*
 * Milliseconds from the monotonic clock and the process id, both as 32-bit numbers.
 */
#include "platform/clock.h"

#include <time.h>
#include <unistd.h>

namespace kvl::platform {

uint32_t TickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Only the low 32 bits are kept, so ticks wrap every 2^32 ms (about 49.7 days); only differences
  // between ticks mean anything.
  return static_cast<uint32_t>(uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000);
}

uint32_t ProcessNumber() { return static_cast<uint32_t>(getpid()); }

}  // namespace kvl::platform
