/*
 * Checks how each kind of option turns its INI text into a value and a value back into text: a
 * switch, a choice among fixed texts and a number with a range. It also checks that an OptionTable
 * starts at each option's default and that an OptionsView finds options by INI key, whatever their
 * position.
 */
#include "plugins/common/option_texts.h"

#include <gtest/gtest.h>

namespace kvl::common {
namespace {

// Three texts, each with a control id; the choice below defaults to index 2, "0x45".
constexpr OptionChoice kStarts[] = {{"0xE", 1020}, {"0x12", 1021}, {"0x45", 1022}};
constexpr OptionSpec kSwitch = {"UseClipping", true, 1016};
constexpr OptionSpec kChoice = ChoiceOption("DataStart", kStarts, 2);
constexpr OptionSpec kNumber = NumberOption("Volume", 50, 0, 100, 1030);

// Only the exact word "off", in any case, gives 0; anything else, including empty text and "off"
// with a trailing space, is on.
TEST(OptionTextsTest, SwitchesAreOffOnlyForOff) {
  const struct {
    const char* text;
    long value;
  } cases[] = {{"off", 0}, {"OFF", 0}, {"oFf", 0}, {"on", 1}, {"", 1}, {"no", 1}, {"off ", 1}};
  for (const auto& c : cases) EXPECT_EQ(OptionValue(kSwitch, c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(OptionText(kSwitch, 1), "on");
  EXPECT_EQ(OptionText(kSwitch, 0), "off");
}

// Texts match case-sensitively and untrimmed; anything unmatched, such as "0xe", takes the default
// index 2.
TEST(OptionTextsTest, ChoicesMatchTheirTextsExactly) {
  const struct {
    const char* text;
    long value;
  } cases[] = {{"0xE", 0}, {"0x12", 1}, {"0x45", 2}, {"0xe", 2}, {"", 2}, {"0x45 ", 2}};
  for (const auto& c : cases) EXPECT_EQ(OptionValue(kChoice, c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(OptionText(kChoice, 0), "0xE");
  EXPECT_EQ(OptionText(kChoice, 1), "0x12");
  EXPECT_EQ(OptionText(kChoice, 7), "0x45");  // out of range: the default's text
}

// The range 0 to 100 includes both ends, and a leading space is accepted; out-of-range,
// non-numeric or empty text gives the default 50.
TEST(OptionTextsTest, NumbersOutsideTheirRangeTakeTheDefault) {
  const struct {
    const char* text;
    long value;
  } cases[] = {{"0", 0}, {"100", 100}, {" 42", 42}, {"101", 50}, {"-1", 50}, {"x", 50}, {"", 50}};
  for (const auto& c : cases) EXPECT_EQ(OptionValue(kNumber, c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(OptionText(kNumber, 42), "42");
}

// Switches read as booleans through operator[], while choices and numbers are read with Value.
TEST(OptionTextsTest, TablesStartAtTheDefaults) {
  static constexpr OptionSpec specs[] = {kSwitch, {"CheckTag", false, 1011}, kChoice, kNumber};
  OptionTable table(specs);
  EXPECT_TRUE(table[0]);
  EXPECT_FALSE(table[1]);
  EXPECT_EQ(table.Value(2), 2);
  EXPECT_EQ(table.Value(3), 50);
}

// Options are found by their INI key wherever they stand in the table; a
// plug-in without the option reads the fallback.
TEST(OptionTextsTest, ViewsFindOptionsByKey) {
  static constexpr OptionSpec specs[] = {{"AddIndex", true, 1002}, {"AskSelect", false, 1001}, kNumber};
  OptionTable table(specs);
  OptionsView view = table.View();
  EXPECT_TRUE(view.IsOn("AddIndex"));
  EXPECT_FALSE(view.IsOn("AskSelect"));
  EXPECT_EQ(view.ValueOf(kNumber.key), 50);
  EXPECT_FALSE(view.IsOn("Missing"));
  EXPECT_EQ(view.ValueOf("Missing", -1), -1);
  // IsOn reads the value at the key's position as it is now, so a change made through values shows
  // at once.
  view.values[1] = 1;
  EXPECT_TRUE(view.IsOn("AskSelect"));
}

}  // namespace
}  // namespace kvl::common
