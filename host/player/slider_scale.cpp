#include "host/player/slider_scale.h"

#include <cstdlib>
#include <limits>

namespace kvl::player {

int32_t MulDivSigned(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  int64_t product = int64_t(a) * b;
  bool negative = (product < 0) != (c < 0);
  uint64_t num = product < 0 ? uint64_t(-product) : uint64_t(product);
  uint64_t den = c < 0 ? uint64_t(-int64_t(c)) : uint64_t(c);
  uint64_t q = num / den;
  if (num % den >= den - num % den) ++q;
  if (q > uint64_t(std::numeric_limits<int32_t>::max())) return -1;
  return negative ? -int32_t(q) : int32_t(q);
}

int SliderPosFromTime(int32_t t, int32_t total) {
  if (total == 0) return kSliderRange;
  if (total == kUnknownTime) return 0;
  return MulDivSigned(kSliderRange, t, total);
}

int32_t TimeFromSliderPos(int pos, int32_t total) {
  if (total == kUnknownTime) return 0;
  return MulDivSigned(pos, total, kSliderRange);
}

}  // namespace kvl::player
