// What a long walk over the blocks or chunks of an item tells the one who
// started it: the position after each step, and whether to stop. ProbeAt
// hands the scanner's progress window behind it; tests and fuzz targets
// pass nothing (no observer).
#pragma once

namespace kvl::audio {

class WalkObserver {
 public:
  // Asked before each step; true stops the walk.
  virtual bool StopRequested() = 0;
  // Told after each step, with the source positioned where the step ended.
  virtual void Moved() = 0;

 protected:
  ~WalkObserver() = default;
};

}  // namespace kvl::audio
