/*
 * Holds LoadOptions to the system's own reading: for every settings file in a table, the values it
 * loads must equal what GetPrivateProfileStringA returns for each key alone, turned into values by
 * OptionValue. SaveOptions is checked by loading its output both ways. Each case writes its text
 * into a fresh temporary directory, and a null text leaves no file at all.
 */
#include "plugins/common/plugin_options.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/common/option_texts.h"
#include "tests/support/windows_test_support.h"

namespace kvl::common {
namespace {

constexpr OptionChoice kStarts[] = {{"0xE", 1020}, {"0x12", 1021}, {"0x45", 1022}};
constexpr OptionSpec kSpecs[] = {
    {"UseClipping", true, 1016},
    {"CheckTag", false, 1011},
    ChoiceOption("DataStart", kStarts, 2),
    NumberOption("Volume", 50, 0, 100, 1030),
};
// The "some keys" case writes this name in lowercase, and the system still finds it.
constexpr const char* kSection = "OWZ Test Audio File Decoder";

// The values as the system reads each key on its own: the reading
// LoadOptions must give, whatever it spares.
std::vector<long> ReadKeyByKey(const std::string& ini) {
  std::vector<long> values;
  for (const OptionSpec& option : kSpecs) {
    char text[256] = {};
    // The fallback is the default value's text, so a missing key parses back to the default.
    GetPrivateProfileStringA(kSection, option.key, OptionText(option, option.Default()).c_str(), text, sizeof text,
                             ini.c_str());
    values.push_back(OptionValue(option, text));
  }
  return values;
}

std::vector<long> Loaded(const char* ini) {
  // Filled with -1, so an entry LoadOptions leaves unset shows up as a mismatch.
  std::vector<long> values(std::size(kSpecs), -1);
  LoadOptions({kSpecs, values}, ini, kSection);
  return values;
}

TEST(PluginOptionsTest, LoadingGivesWhatEachKeyReadsAlone) {
  // In kSpecs order: UseClipping on, CheckTag off, DataStart index 2, Volume 50.
  const std::vector<long> defaults = {1, 0, 2, 50};
  const struct {
    const char* name;
    const char* text;  // null: no file
    std::vector<long> expected;
  } cases[] = {
      {"no file", nullptr, defaults},
      {"no such section", "[Other]\r\nCheckTag=on\r\n", defaults},
      {"an empty section", "[OWZ Test Audio File Decoder]\r\n[Other]\r\nCheckTag=on\r\n", defaults},
      {"some keys", "[owz test audio file decoder]\r\ncheckTag = ON\r\nVolume=7\r\n", {1, 1, 2, 7}},
      {"every key", "[OWZ Test Audio File Decoder]\r\nUseClipping=off\r\nCheckTag=on\r\nDataStart=0xE\r\nVolume=100\r\n",
       {0, 1, 0, 100}},
      {"a comment only", "[OWZ Test Audio File Decoder]\r\n;CheckTag=on\r\n", defaults},
      {"a key without a value", "[OWZ Test Audio File Decoder]\r\nCheckTag\r\n", {}},
      {"a long section without these keys",
       "[OWZ Test Audio File Decoder]\r\nSomethingElseEntirely=a value longer than a small buffer\r\n", defaults},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    std::string ini = dir.File("KVL.ini");
    if (c.text != nullptr) test::WriteFileText(ini, c.text);
    std::vector<long> alone = ReadKeyByKey(ini);
    // An empty expected list leaves the system's own values unchecked, for the key without a
    // value; LoadOptions must still agree with them.
    if (!c.expected.empty()) EXPECT_EQ(alone, c.expected) << c.name << ": the system's reading";
    EXPECT_EQ(Loaded(ini.c_str()), alone) << c.name;
  }
  // With no INI path, every option stays at its default.
  EXPECT_EQ(Loaded(nullptr), defaults) << "no INI path";
}

// {0, 1, 1, 9} differs from every default, so a key that is skipped on saving fails the check.
TEST(PluginOptionsTest, SavedOptionsLoadAgain) {
  test::TempDir dir;
  std::string ini = dir.File("KVL.ini");
  std::vector<long> values = {0, 1, 1, 9};
  SaveOptions({kSpecs, values}, ini.c_str(), kSection);
  EXPECT_EQ(Loaded(ini.c_str()), values);
  EXPECT_EQ(ReadKeyByKey(ini), values);
}

}  // namespace
}  // namespace kvl::common
