/*
 * Checks the play window's text helpers: short and long time texts, the eight slider mark labels
 * and six tick positions, the status and title texts, and DisplayedTime. DisplayedTime turns a
 * slider position into the time shown in elapsed or remaining mode.
 */
#include "host/player/display_texts.h"

#include <gtest/gtest.h>

namespace kvl::player {
namespace {

TEST(DisplayTexts, TimeFormats) {
  // ShortTime takes seconds and adds an hours field only from one hour on. LongTime pads hours to
  // two digits but lets them grow, as 360000 s gives 100:00:00.
  EXPECT_EQ(ShortTime(0), "0:00");
  EXPECT_EQ(ShortTime(70), "1:10");
  EXPECT_EQ(ShortTime(3599), "59:59");
  EXPECT_EQ(ShortTime(7500), "2:05:00");
  EXPECT_EQ(LongTime(35), "00:00:35");
  EXPECT_EQ(LongTime(7500), "02:05:00");
  EXPECT_EQ(LongTime(360000), "100:00:00");
}

TEST(DisplayTexts, MarksOfA70SecondAndA2Hour5MinuteNode) {
  // The marks split the total into seven steps. 70000 ms gives 10 s per step, and 7500000 ms gives
  // 1071.4 s, shown as 17:51.
  EXPECT_EQ(MarkTexts(70000), (std::array<std::string, 8>{"0:00", "0:10", "0:20", "0:30", "0:40",
                                                          "0:50", "1:00", "1:10"}));
  std::array<std::string, 8> long_marks = MarkTexts(7500000);
  EXPECT_EQ(long_marks[7], "2:05:00");
  EXPECT_EQ(long_marks[1], "17:51");  // 1071.4 s
  // An unknown total of -1 gives eight empty marks.
  EXPECT_EQ(MarkTexts(-1), (std::array<std::string, 8>{}));
  // Ticks sit at every hundred of the 700 range, leaving out 0 and 700.
  EXPECT_EQ(TickPositions(), (std::array<int, 6>{100, 200, 300, 400, 500, 600}));
}

TEST(DisplayTexts, StatusAndTitle) {
  // When not playing, the text is Idle with no count, whatever state text is passed. Otherwise the
  // state text is followed by the current number and the count.
  EXPECT_EQ(PlayStateText(false, "Playing", 1, 3), "Idle");
  EXPECT_EQ(PlayStateText(true, "Playing", 1, 3), "Playing: 1/3");
  EXPECT_EQ(PlayStateText(true, "Idle", 2, 3), "Idle: 2/3");
  EXPECT_EQ(TitleText("Intro", 70000), "Intro (1:10)");
  EXPECT_EQ(TitleText("Intro", -1), "Intro");
}

TEST(DisplayTexts, TimeDisplayFollowsTheSliderInBothModes) {
  // Position 350 of 70000 ms is 35000 ms, which is the same in both modes. Position 100 gives
  // 10000 elapsed and 60000 remaining.
  EXPECT_EQ(DisplayedTime(350, true, 70000, false), 35000);
  EXPECT_EQ(DisplayedTime(350, true, 70000, true), 35000);
  EXPECT_EQ(DisplayedTime(100, true, 70000, true), 60000);
  EXPECT_EQ(DisplayedTime(350, true, -1, true), 0);
  // With the second argument false, 0 is shown even for a known total.
  EXPECT_EQ(DisplayedTime(350, false, 70000, false), 0);
}

// A node of unknown time (an MVE movie without its time walk) has no slider
// scale: the display counts the time played, in either mode.
TEST(DisplayTexts, UnknownTimeShowsTheTimePlayed) {
  // The fifth argument, the time played, is shown as it is when the total is -1, in either mode,
  // but only when the second argument is true.
  EXPECT_EQ(DisplayedTime(0, true, -1, false, 12345), 12345);
  EXPECT_EQ(DisplayedTime(0, true, -1, true, 12345), 12345);
  EXPECT_EQ(DisplayedTime(0, true, -1, false, 0), 0);
  EXPECT_EQ(DisplayedTime(0, false, -1, false, 12345), 0);
  // A known time still follows the slider.
  EXPECT_EQ(DisplayedTime(350, true, 70000, false, 12345), 35000);
}

}  // namespace
}  // namespace kvl::player
