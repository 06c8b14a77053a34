// Multiply-then-divide for times, byte offsets and frame counts, with a
// 64-bit intermediate and rounding to the nearest integer (halves away from
// zero), as the Windows MulDiv does for non-negative values.
#pragma once

#include <cstdint>
#include <optional>

namespace kvl::common {

inline constexpr uint32_t kUnknown = 0xFFFFFFFFu;

// The largest result: times and offsets are signed 32-bit values to callers.
inline constexpr uint32_t kMulDivMax = 0x7FFFFFFFu;

// a * b / c rounded to nearest (halves up) in 64 bits; nullopt when c is 0
// or a * b does not fit 64 bits. The one rounding multiply-divide: the
// 32-bit forms below and the host's signed one are built on it.
inline std::optional<uint64_t> MulDivRound64(uint64_t a, uint64_t b, uint64_t c) {
  uint64_t product = 0;
  if (c == 0 || __builtin_mul_overflow(a, b, &product)) return std::nullopt;
  uint64_t q = product / c;
  uint64_t rest = product % c;
  if (rest >= c - rest) ++q;
  return q;
}

// a * b / c rounded to nearest; kUnknown (-1) when c is 0 or the result does
// not fit a signed 32-bit value, as the system MulDiv reports an overflow.
// Operands are unsigned: sizes of 2 GB and more stay positive instead of
// turning negative.
inline uint32_t MulDivRound(uint32_t a, uint32_t b, uint64_t c) {
  std::optional<uint64_t> q = MulDivRound64(a, b, c);
  return !q || *q > kMulDivMax ? kUnknown : uint32_t(*q);
}

}  // namespace kvl::common
