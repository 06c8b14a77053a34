/*
 * Tests the playlist's cell texts: TimeCell on millisecond durations, CellText on each column of a
 * SortFields row, and the kColumns table's sort commands, headers and alignment.
 */
#include "host/playlist_window/row_texts.h"

#include <gtest/gtest.h>

namespace kvl::playlist_window {
namespace {

// Seconds are cut off, not rounded: 999 ms is "0:00". 3600000 is the first value shown with hours.
// 0xFFFFFFFF alone shows "N/A", while 0xFFFFFFFE still formats, as 1193:02:47.
TEST(RowTexts, TimeCellShowsMinutesUpToAnHourAndHoursFromThere) {
  const struct {
    uint32_t ms;
    const char* text;
  } cases[] = {
      {0xFFFFFFFFu, "N/A"},    {0, "0:00"},           {999, "0:00"},
      {61000, "1:01"},         {3599999, "59:59"},    {3600000, "1:00:00"},
      {7500000, "2:05:00"},    {36061000, "10:01:01"}, {0xFFFFFFFEu, "1193:02:47"},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeCell(c.ms), c.text) << c.ms;
}

TEST(RowTexts, EachColumnShowsItsField) {
  // The seventh value, "audio data", has no column. Columns 6 and 7 show the two numbers after it,
  // and 70000 ms shows as "1:10".
  playlist::SortFields row{"intro", 70000, "VOC", "C:\\GAMES\\SOUNDS.GRP", "GRP", "INTRO.VOC",
                           "audio data", 0, 20000, 0};
  const char* expected[] = {"intro", "1:10", "VOC", "C:\\GAMES\\SOUNDS.GRP", "GRP",
                            "INTRO.VOC", "0", "20000"};
  for (int column = 0; column < kColumnCount; ++column) {
    EXPECT_EQ(CellText(row, column), expected[column]) << column;
  }
  // A column index past the last column gives an empty text.
  EXPECT_EQ(CellText(row, 8), "");
  row.start = 0xFFFFFFFFu;
  // 0xFFFFFFFF is printed as an unsigned number here, not as "N/A" as in the time column.
  EXPECT_EQ(CellText(row, 6), "4294967295");  // unsigned, as "%lu"
}

TEST(RowTexts, HeaderClicksSortByTheColumnsValue) {
  // The commands do not follow column order: columns 5, 6 and 7 sort by 40012, 40010 and 40011.
  const int expected[] = {40004, 40005, 40006, 40008, 40009, 40012, 40010, 40011};
  for (int column = 0; column < kColumnCount; ++column) {
    EXPECT_EQ(kColumns[column].sortCommand, expected[column]) << column;
  }
  EXPECT_STREQ(kColumns[3].header, "Resource File Name     ");
  EXPECT_STREQ(kColumns[6].header, "    File Start");
  EXPECT_TRUE(kColumns[1].rightAligned);
  EXPECT_FALSE(kColumns[2].rightAligned);
}

}  // namespace
}  // namespace kvl::playlist_window
