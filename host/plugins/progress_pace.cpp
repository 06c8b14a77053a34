#include "host/plugins/progress_pace.h"

namespace kvl::host {

bool Pace::Due() {
  DWORD now = GetTickCount();
  if (shown_ && now - last_ < interval_) return false;
  shown_ = true;
  last_ = now;
  return true;
}

bool Pace::WouldBeDue() const { return !shown_ || GetTickCount() - last_ >= interval_; }

}  // namespace kvl::host
