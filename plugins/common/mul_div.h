// Multiply-then-divide for times, byte offsets and frame counts, with a
// 64-bit intermediate and rounding to the nearest integer (halves away from
// zero), as the Windows MulDiv does for non-negative values.
#pragma once

#include <cstdint>

namespace kvl::common {

inline constexpr uint32_t kUnknown = 0xFFFFFFFFu;

// The largest result: times and offsets are signed 32-bit values to callers.
inline constexpr uint32_t kMulDivMax = 0x7FFFFFFFu;

// a * b / c rounded to nearest; kUnknown (-1) when c is 0 or the result does
// not fit a signed 32-bit value, as the system MulDiv reports an overflow.
// Operands are unsigned: sizes of 2 GB and more stay positive instead of
// turning negative.
inline uint32_t MulDivRound(uint32_t a, uint32_t b, uint64_t c) {
  if (c == 0) return kUnknown;
  uint64_t product = uint64_t(a) * b;
  uint64_t q = product / c;
  uint64_t rest = product % c;
  if (rest >= c - rest) ++q;
  return q > kMulDivMax ? kUnknown : uint32_t(q);
}

}  // namespace kvl::common
