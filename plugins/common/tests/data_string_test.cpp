/*
 * Checks how position texts are read as hexadecimal: leading blanks and "0x" are skipped, reading
 * stops at the first non-hex character, too large a value gives 0xFFFFFFFF, and a minus sign
 * wraps. Also checks that HexText writes upper case without leading zeros and reads back.
 */
#include "plugins/common/data_string.h"

#include <gtest/gtest.h>

namespace kvl::common {
namespace {

TEST(DataStringTest, HexNumbersReadAsTheCLibraryReadsThem) {
  const struct {
    const char* text;
    uint32_t value;
  } cases[] = {
      {"1A4", 0x1A4},        {"1a4", 0x1A4},          {"  ff", 0xFF},      {"0x10", 0x10},
      {"0X1f", 0x1F},        {"12zz", 0x12},          {"", 0},             {"zz", 0},
      {"0x", 0},             {"FFFFFFFF", 0xFFFFFFFF}, {"100000000", 0xFFFFFFFF},
      {"+7", 7},             {"-1", 0xFFFFFFFF},      {"-2", 0xFFFFFFFE},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseHexNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(DataStringTest, PositionsAreWrittenInUpperCaseHex) {
  EXPECT_EQ(HexText(0x1A4), "1A4");
  EXPECT_EQ(HexText(0), "0");
  EXPECT_EQ(HexText(0xFFFFFFFF), "FFFFFFFF");
  EXPECT_EQ(ParseHexNumber(HexText(0xC0FFEE)), 0xC0FFEEu);
}

}  // namespace
}  // namespace kvl::common
