/*
 * Checks JsonString against a table of byte strings with their expected quoted output, and checks
 * JsonWriter's layout of nested objects and arrays: commas, two-space indentation and the final
 * line break.
 */
#include "cli/json_writer.h"

#include <gtest/gtest.h>

namespace kvlcli {
namespace {

struct StringCase {
  const char* name;
  std::string input;
  std::string expected;
};

TEST(JsonStringTest, EscapesAndRepairsEveryByte) {
  // Each byte that starts no valid sequence yields one U+FFFD: in "overlong three bytes" E0 80
  // fails on its second byte, then 80 and AF fail as lone continuation bytes, giving three
  // replacements.
  const StringCase cases[] = {
      {"plain", "SOUND.WAV", "\"SOUND.WAV\""},
      {"quote and backslash", "C:\\a \"b\"", "\"C:\\\\a \\\"b\\\"\""},
      {"short escapes", "\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
      {"other controls", std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
      {"zero byte", std::string("a\0b", 3), "\"a\\u0000b\""},
      {"valid two to four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5\""},
      {"lone high byte", "a\xE9z", "\"a\xEF\xBF\xBDz\""},
      {"cut sequence at the end", "a\xE2\x82", "\"a\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"overlong slash", "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"overlong three bytes", "\xE0\x80\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"surrogate", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"continuation without lead", "\x80x", "\"\xEF\xBF\xBDx\""},
  };
  // The case name goes into the failure message, so a failing row can be found.
  for (const StringCase& c : cases) EXPECT_EQ(JsonString(c.input), c.expected) << c.name;
}

TEST(JsonWriterTest, NestsObjectsAndArraysWithCommas) {
  JsonWriter w;
  w.BeginObject().Key("files").BeginArray();
  w.BeginObject().Key("n").Number(-1).Key("ok").Bool(true).Key("none").Null().EndObject();
  // The empty array stays on the key's line as [], and the key after it still gets its comma and
  // its own line.
  w.BeginObject().Key("items").BeginArray().EndArray().Key("s").String("x").EndObject();
  w.EndArray().EndObject();
  EXPECT_EQ(w.Text(),
            "{\n"
            "  \"files\": [\n"
            "    {\n"
            "      \"n\": -1,\n"
            "      \"ok\": true,\n"
            "      \"none\": null\n"
            "    },\n"
            "    {\n"
            "      \"items\": [],\n"
            "      \"s\": \"x\"\n"
            "    }\n"
            "  ]\n"
            "}\n");
}

}  // namespace
}  // namespace kvlcli
