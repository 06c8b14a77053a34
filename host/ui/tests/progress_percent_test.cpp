#include "host/ui/progress_percent.h"

#include <gtest/gtest.h>

namespace kvl::ui {
namespace {

TEST(ProgressPercent, RoundsToNearestWithoutOverflow) {
  struct Case {
    uint32_t done, total, percent;
  };
  const Case cases[] = {
      {0, 3, 0},
      {1, 3, 33},
      {2, 3, 67},
      {3, 3, 100},
      {1, 200, 1},                     // 0.5 rounds up
      {1, 201, 0},                     // 0.497 rounds down
      {0xFFFFFFFFu, 0xFFFFFFFFu, 100},  // 100 x done needs 64 bits
      {0x80000000u, 0xFFFFFFFFu, 50},
      {5, 0, 0},                       // nothing to measure against
      {0, 0, 0},
      {7, 3, 100},                     // more done than announced stays full
  };
  for (const Case& k : cases) {
    EXPECT_EQ(BarPercent(k.done, k.total), k.percent) << k.done << "/" << k.total;
  }
}

TEST(ProgressPercent, LabelTexts) {
  EXPECT_EQ(PercentLabel(33), "33% ");
  EXPECT_EQ(PercentLabel(0), "0% ");
  EXPECT_EQ(PercentLabel(100), "100% ");
  EXPECT_STREQ(kResetPercentLabel, "0%  ");
}

}  // namespace
}  // namespace kvl::ui
