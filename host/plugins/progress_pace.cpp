/*
 * Due records the tick of each true answer; the unsigned subtraction keeps the interval check
 * right when the tick count wraps.
 */
#include "host/plugins/progress_pace.h"

#include "platform/clock.h"

namespace kvl::host {

bool Pace::Due() {
  uint32_t now = platform::TickCount();
  if (shown_ && now - last_ < interval_) return false;
  shown_ = true;
  last_ = now;
  return true;
}

bool Pace::WouldBeDue() const { return !shown_ || platform::TickCount() - last_ >= interval_; }

}  // namespace kvl::host
