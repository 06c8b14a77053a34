// A walk's observer for ProbeAt: the scanner's progress window shows the
// resource's position and, where the walk can be stopped, is asked whether
// the user wants the item skipped (first before the first step). Both
// happen at most every 50 ms, not at every step: a walk over many small
// blocks would otherwise spend its time on the window's messages.
#pragma once

#include "platform/clock.h"

#include "plugins/audio/frame/probe_call.h"
#include "plugins/audio/frame/walk_observer.h"

namespace kvl::audio {

class ProbeWalkObserver final : public WalkObserver {
  static constexpr DWORD kPaceMs = 50;

 public:
  ProbeWalkObserver(const ProbeCall& call, bool can_stop)
      : call_(call), can_stop_(can_stop), asked_at_(kvl::platform::TickCount() - kPaceMs), shown_at_(kvl::platform::TickCount()) {}
  bool StopRequested() override { return can_stop_ && Due(asked_at_) && call_.SkipRequested(); }
  void Moved() override {
    if (Due(shown_at_)) call_.ReportPosition();
  }

 private:
  static bool Due(DWORD& last) {
    DWORD now = kvl::platform::TickCount();
    if (now - last < kPaceMs) return false;
    last = now;
    return true;
  }

  const ProbeCall& call_;
  bool can_stop_;
  DWORD asked_at_;
  DWORD shown_at_;
};

}  // namespace kvl::audio
