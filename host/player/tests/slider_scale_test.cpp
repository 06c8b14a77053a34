/*
 * Checks the mapping between playback time and the slider's 0 to 700 scale, and the rounding
 * multiply-divide beneath it.
 */
#include "host/player/slider_scale.h"

#include <gtest/gtest.h>

namespace kvl::player {
namespace {

struct ScaleCase {
  int32_t time, total;
  int pos;
};

TEST(SliderScale, MapsTimesToPositions) {
  // The position is time * 700 / total rounded half up: 50 ms of 70000 is 0.5 and gives 1, and a
  // total of 7500000 needs a product beyond 32 bits.
  const ScaleCase cases[] = {
      {0, 70000, 0},     {35000, 70000, 350}, {70000, 70000, 700},
      {50, 70000, 1},    {49, 70000, 0},      // 0.5 rounds up, 0.49 down
      {1234, 0, 700},                         // a node of time 0 shows the end
      {1234, -1, 0},                          // unknown time
      {80000, 70000, 800},                    // past the estimate
      {7500000, 7500000, 700},                // 2 h 5 min
  };
  for (const ScaleCase& c : cases) {
    EXPECT_EQ(SliderPosFromTime(c.time, c.total), c.pos) << c.time << "/" << c.total;
  }
}

TEST(SliderScale, MapsPositionsBackToTimes) {
  EXPECT_EQ(TimeFromSliderPos(350, 70000), 35000);
  EXPECT_EQ(TimeFromSliderPos(1, 1000), 1);  // 1.43 rounds down
  EXPECT_EQ(TimeFromSliderPos(700, 7500000), 7500000);
  EXPECT_EQ(TimeFromSliderPos(350, -1), 0);
  EXPECT_EQ(TimeFromSliderPos(350, 0), 0);
}

TEST(SliderScale, MulDivRoundsHalvesAwayFromZeroAndFlagsOverflow) {
  EXPECT_EQ(MulDivSigned(1, 1, 2), 1);
  EXPECT_EQ(MulDivSigned(-1, 1, 2), -1);
  // -1 marks both a zero divisor and a result that overflows 32 bits; the last case shows the
  // product is kept wider than 32 bits.
  EXPECT_EQ(MulDivSigned(5, 1, 0), -1);
  EXPECT_EQ(MulDivSigned(0x7FFFFFFF, 4, 2), -1);
  EXPECT_EQ(MulDivSigned(0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF), 0x7FFFFFFF);
}

}  // namespace
}  // namespace kvl::player
