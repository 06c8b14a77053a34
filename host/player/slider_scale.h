// The position slider's scale: 0 to 700 over a node's playing time.
// Platform-free.
#pragma once

#include <cstdint>

namespace kvl::player {

inline constexpr int kSliderRange = 700;
inline constexpr int32_t kUnknownTime = -1;

// The slider position of time `t` (ms) in a node of time `total`; 700 when
// the total is 0. Times past the end give positions past 700.
int SliderPosFromTime(int32_t t, int32_t total);

// The time (ms) a slider position stands for; 0 when the total is unknown.
int32_t TimeFromSliderPos(int pos, int32_t total);

// Multiply-then-divide with a 64-bit intermediate, rounding halves away
// from zero; -1 when the divisor is 0 or the result does not fit.
int32_t MulDivSigned(int32_t a, int32_t b, int32_t c);

}  // namespace kvl::player
