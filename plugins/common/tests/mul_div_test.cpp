#include "plugins/common/mul_div.h"

#include <gtest/gtest.h>

namespace kvl::common {
namespace {

struct MulDivCase {
  uint32_t a, b;
  uint64_t c;
  uint32_t expected;
};

const MulDivCase kCases[] = {
    {1000, 44100, 44100, 1000},
    {1000, 1, 3, 333},            // 333.3 rounds down
    {1000, 2, 3, 667},            // 666.7 rounds up
    {1, 1, 2, 1},                 // a half rounds up
    {7, 1, 0, kUnknown},          // zero divisor
    {0xFFFFFFFF, 0xFFFFFFFF, 1, kUnknown},  // does not fit
    {8000, 0x80000000, 22050 * 2 * 16, 24347887},  // sizes of 2 GB stay positive
    {1000, 3000000, 1, kUnknown},  // 3e9 does not fit a signed 32-bit result
    {0x7FFFFFFF, 1, 1, 0x7FFFFFFF},  // the largest result that fits
    {0x80000000, 1, 1, kUnknown},   // one more does not
    {1000, 0x7FFFFFFF, 1000, 0x7FFFFFFF},
};

TEST(MulDivRound, RoundsToNearestAndReportsUnknown) {
  for (const MulDivCase& c : kCases) {
    EXPECT_EQ(MulDivRound(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
  }
}

// The 64-bit form keeps results beyond 32 bits and fails only on a zero
// divisor or a product past 64 bits.
TEST(MulDivRound64, KeepsWideResultsAndReportsOverflow) {
  EXPECT_EQ(MulDivRound64(1, 1, 2), 1u);
  EXPECT_EQ(MulDivRound64(uint64_t{1} << 40, 3, 2), (uint64_t{3} << 39));
  EXPECT_EQ(MulDivRound64(0xFFFFFFFFFFFFFFFFu, 1, 1), 0xFFFFFFFFFFFFFFFFu);
  EXPECT_EQ(MulDivRound64(0xFFFFFFFFFFFFFFFFu, 2, 4), std::nullopt);
  EXPECT_EQ(MulDivRound64(5, 1, 0), std::nullopt);
}

TEST(TimeMs, RoundsOnceAndStaysInTheSigned32BitRange) {
  const struct {
    uint64_t units, per_second;
    uint32_t expected;
  } cases[] = {
      {88200, 88200, 1000},
      {44, 88200, 0},
      {45, 88200, 1},  // half a millisecond rounds up
      {18000ull * 2940, 88200, 600000},
      {2147483647ull, 1000, 0x7FFFFFFF},
      {2147483648ull, 1000, 0x7FFFFFFF},
      {50ull * 0xFFFFFFFF, 88200, 0x7FFFFFFF},
      {0xFFFFFFFFFFFFFFFFull, 1, 0x7FFFFFFF},
      {0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull, 1000},
      {1, 0, kUnknown},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeMs(c.units, c.per_second), c.expected) << c.units << " / " << c.per_second;
  for (uint32_t ms : {0u, 1u, 0x7FFFFFFFu, kUnknown}) EXPECT_EQ(ClampTimeMs(ms), ms);
  for (uint32_t ms : {0x80000000u, 0xFFFFFFFEu}) EXPECT_EQ(ClampTimeMs(ms), 0x7FFFFFFFu);
}

}  // namespace
}  // namespace kvl::common
