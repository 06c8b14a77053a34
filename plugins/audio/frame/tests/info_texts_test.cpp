/*
 * Checks that LengthText truncates milliseconds to minutes and seconds, adds hours from 3600000 ms
 * on, and shows 0xFFFFFFFF as N/A. Also checks that ChannelWord names one, two and four channels
 * and gives an empty word otherwise.
 */
#include "plugins/audio/frame/info_texts.h"

#include <gtest/gtest.h>

namespace kvl::audio {
namespace {

TEST(LengthTextTest, HoursAppearOnlyFromOneHour) {
  const struct {
    uint32_t ms;
    const char* text;
  } cases[] = {
      {0, "0:00"},
      {999, "0:00"},
      {61999, "1:01"},
      {3599999, "59:59"},
      {3600000, "1:00:00"},
      {36061000, "10:01:01"},
      {0xFFFFFFFEu, "1193:02:47"},
      {0xFFFFFFFFu, "N/A"},
  };
  for (const auto& c : cases) EXPECT_EQ(LengthText(c.ms), c.text) << c.ms;
}

TEST(ChannelWordTest, NamesOneTwoAndFourChannels) {
  const char* expected[] = {"", "(mono)", "(stereo)", "", "(quadro)", ""};
  for (unsigned n = 0; n < 6; ++n) EXPECT_STREQ(ChannelWord(n), expected[n]) << n;
}

}  // namespace
}  // namespace kvl::audio
