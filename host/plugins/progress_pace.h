// Paces work that repaints a window (status texts, bars, the play window's
// display, polling a progress window) by time instead of by item: a long
// loop over small items would otherwise spend most of its time painting.
#pragma once

#include <cstdint>

namespace kvl::host {

class Pace {
 public:
  explicit Pace(uint32_t intervalMs = 100) : interval_(intervalMs) {}
  bool Due();  // true at the first call and then at most once per interval
  bool WouldBeDue() const;  // what Due would answer, without counting it

 private:
  uint32_t interval_;
  uint32_t last_ = 0;
  bool shown_ = false;
};

}  // namespace kvl::host
