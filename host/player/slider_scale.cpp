/*
 * Maps between a node's time in milliseconds and the 0 to 700 slider scale through MulDivSigned.
 * That function does the multiply and divide on magnitudes in 64 bits and puts the sign back
 * afterwards.
 */
#include "host/player/slider_scale.h"

#include <cstdlib>
#include <limits>
#include <optional>

#include "plugins/common/mul_div.h"

namespace kvl::player {

namespace {

uint64_t Magnitude(int32_t v) { return v < 0 ? uint64_t(-int64_t(v)) : uint64_t(v); }

}  // namespace

int32_t MulDivSigned(int32_t a, int32_t b, int32_t c) {
  // The result is negative when an odd number of the inputs are negative: (-3, 4, 2) gives -6.
  bool negative = (a < 0) != (b < 0) != (c < 0);
  std::optional<uint64_t> q = common::MulDivRound64(Magnitude(a), Magnitude(b), Magnitude(c));
  if (!q || *q > uint64_t(std::numeric_limits<int32_t>::max())) return -1;
  return negative ? -int32_t(*q) : int32_t(*q);
}

int SliderPosFromTime(int32_t t, int32_t total) {
  if (total == 0) return kSliderRange;
  if (total == kUnknownTime) return 0;
  // For example, 35000 ms of 70000 gives 700 * 35000 / 70000 = 350.
  return MulDivSigned(kSliderRange, t, total);
}

int32_t TimeFromSliderPos(int pos, int32_t total) {
  if (total == kUnknownTime) return 0;
  return MulDivSigned(pos, total, kSliderRange);
}

}  // namespace kvl::player
