// A walk's observer for ProbeAt: the scanner's progress window shows the
// resource's position after each step and, where the walk can be stopped,
// is asked before each step whether the user wants the item skipped.
#pragma once

#include "plugins/audio/frame/probe_call.h"
#include "plugins/audio/frame/walk_observer.h"

namespace kvl::audio {

class ProbeWalkObserver final : public WalkObserver {
 public:
  ProbeWalkObserver(const ProbeCall& call, bool can_stop) : call_(call), can_stop_(can_stop) {}
  bool StopRequested() override { return can_stop_ && call_.SkipRequested(); }
  void Moved() override { call_.ReportPosition(); }

 private:
  const ProbeCall& call_;
  bool can_stop_;
};

}  // namespace kvl::audio
