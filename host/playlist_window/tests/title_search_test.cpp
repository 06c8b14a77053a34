#include "host/playlist_window/title_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvl::playlist_window {
namespace {

const std::vector<std::string> kTitles = {"Intro", "battle", "Boss", "ending", "Bonus"};

long Find(size_t start, std::string_view text, bool prefix = true, bool wrap = true) {
  return FindTitle(kTitles.size(), start, {text, prefix, wrap},
                   [](size_t row) { return std::string_view(kTitles[row]); });
}

TEST(TitleSearch, FindsTheFirstTitleFromTheStartRowThatBeginsWithTheText) {
  const struct {
    size_t start;
    const char* text;
    long row;
  } cases[] = {
      {0, "b", 1},    {2, "b", 2},   {3, "B", 4},      // from the start row on, either case
      {0, "BO", 2},   {3, "bo", 4},  {0, "intro", 0},  // longer texts
      {4, "i", 0},    {4, "bat", 1},                   // wrapping past the last row
      {0, "x", -1},   {0, "introx", -1}, {0, "", -1},  // nothing matches
      {9, "e", 3},                                     // a start past the end wraps to the top
  };
  for (const auto& c : cases) EXPECT_EQ(Find(c.start, c.text), c.row) << c.start << " " << c.text;
}

TEST(TitleSearch, WholeTitlesAndNoWrappingWhenAsked) {
  EXPECT_EQ(Find(0, "bo", false), -1);
  EXPECT_EQ(Find(0, "boss", false), 2);
  EXPECT_EQ(Find(3, "i", true, false), -1);
  EXPECT_EQ(Find(9, "i", true, false), -1);
  EXPECT_EQ(FindTitle(0, 0, {"a"}, [](size_t) { return std::string_view(); }), -1);
}

}  // namespace
}  // namespace kvl::playlist_window
