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

// The playing time of `units` (bytes, samples, bits) at `units_per_second`,
// in milliseconds rounded to nearest and limited to kMulDivMax: a time
// longer than a signed 32-bit value can hold is reported as the longest
// one, never as -1 or a negative value. kUnknown when the rate is 0.
inline uint32_t TimeMs(uint64_t units, uint64_t units_per_second) {
  if (units_per_second == 0) return kUnknown;
  // Whole seconds first, so that no count overflows the multiply.
  uint64_t seconds = units / units_per_second;
  if (seconds > kMulDivMax / 1000) return kMulDivMax;
  uint64_t rest = units % units_per_second;
  std::optional<uint64_t> part = MulDivRound64(rest, 1000, units_per_second);
  uint64_t total = seconds * 1000 + (part ? *part : uint64_t(double(rest) * 1000 / double(units_per_second) + 0.5));
  return total > kMulDivMax ? kMulDivMax : uint32_t(total);
}

// A time from a plug-in for the host: -1 stays unknown, anything else is
// limited to 0 ... kMulDivMax.
inline uint32_t ClampTimeMs(uint32_t ms) { return ms == kUnknown || ms <= kMulDivMax ? ms : kMulDivMax; }

}  // namespace kvl::common
