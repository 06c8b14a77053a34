#include "host/info/info_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace kvl::info {
namespace {

TEST(InfoTexts, ResourceBytesBecomeEditControlLines) {
  struct Case {
    std::string raw;
    std::string shown;
  } cases[] = {
      {"one\ntwo\n", "one\r\ntwo\r\n"},
      {"one\r\ntwo", "one\r\ntwo"},      // already CR LF: unchanged
      {"a\rb", "a\r\nb"},                // a lone CR ends a line too
      {std::string("cut\0here", 8), "cut"},  // a zero byte ends the text
      {"key\taction", "key\taction"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EditControlText(c.raw), c.shown) << c.raw;
}

TEST(InfoTexts, LinkTargetsGetTheirSchemeUnlessTheyHaveIt) {
  EXPECT_EQ(LinkTarget("team@example.org", LinkKind::Mail), "mailto:team@example.org");
  EXPECT_EQ(LinkTarget("mailto:team@example.org", LinkKind::Mail), "mailto:team@example.org");
  EXPECT_EQ(LinkTarget("MailTo:team@example.org", LinkKind::Mail), "MailTo:team@example.org");
  EXPECT_EQ(LinkTarget("example.org/kavrel", LinkKind::Web), "http://example.org/kavrel");
  EXPECT_EQ(LinkTarget("HTTP://example.org", LinkKind::Web), "HTTP://example.org");
  EXPECT_EQ(LinkTarget("mailto:x", LinkKind::Web), "http://mailto:x");
  EXPECT_EQ(LinkTarget("http:/", LinkKind::Web), "http://http:/");
}

}  // namespace
}  // namespace kvl::info
