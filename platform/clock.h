// Time for pacing work: a millisecond counter that wraps around.
#pragma once

#include <cstdint>

namespace kvl::platform {

uint32_t TickCount();
// A number that differs between processes started at the same time.
uint32_t ProcessNumber();

}  // namespace kvl::platform
