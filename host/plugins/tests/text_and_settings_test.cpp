/*
 * Table-driven checks of small platform-free helpers: path splitting, fixed-field copying, INI
 * path building, parsing of INI switches and integers, the layout of the PCM WAVE header, and the
 * centring of a window inside a work area. Each test feeds literal inputs and compares the results
 * with values written out by hand.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "plugin/kvl_ini_rules.h"
#include "host/plugins/text_fields.h"
#include "host/saving/wav_layout.h"
#include "plugins/common/centering.h"

namespace kvl {
namespace {

TEST(TextFields, PathParts) {
  struct Case {
    const char* path;
    const char* name;
    const char* dir;
  } cases[] = {
      {"C:\\Games\\a.grp", "a.grp", "C:\\Games\\"},
      {"sounds/x.wav", "x.wav", "sounds/"},
      {"mixed\\dir/y.voc", "y.voc", "mixed\\dir/"},
      {"plain", "plain", ""},
      {"C:\\dir\\", "", "C:\\dir\\"},
      {"", "", ""},
  };
  // A trailing separator gives an empty name, with the whole path as the directory; a path without
  // a separator has an empty directory.
  for (const auto& c : cases) {
    EXPECT_EQ(host::FileNamePart(c.path), c.name) << c.path;
    EXPECT_EQ(host::DirectoryPart(c.path), c.dir) << c.path;
  }
}

TEST(TextFields, CopyCutsAndTerminates) {
  char field[5];
  // The field is filled with 'x' first, so a missing terminator or a leftover byte would show.
  std::memset(field, 'x', sizeof field);
  host::CopyToField(field, "abcdefgh");
  EXPECT_STREQ(field, "abcd");
  host::CopyToField(field, "ab");
  EXPECT_STREQ(field, "ab");
  // After the shorter copy the bytes past "ab" are zero as well, up to and including the last one.
  EXPECT_EQ(field[4], '\0');
}

TEST(TextFields, IniPathAndBackslash) {
  EXPECT_EQ(host::IniPathForProgram("C:\\Games\\KVL.exe"), "C:\\Games\\KVL.ini");
  // The dot in "Games.d" belongs to a directory, so ".ini" is appended instead of replacing
  // anything; in "a.b.exe" only the last dot counts.
  EXPECT_EQ(host::IniPathForProgram("C:\\Games.d\\KVL"), "C:\\Games.d\\KVL.ini");
  EXPECT_EQ(host::IniPathForProgram("C:\\x\\a.b.exe"), "C:\\x\\a.b.ini");
  EXPECT_EQ(host::PathWithExtension("C:\\Games\\KVL.exe", ".txt"), "C:\\Games\\KVL.txt");
  EXPECT_EQ(host::WithTrailingBackslash("C:\\P"), "C:\\P\\");
  EXPECT_EQ(host::WithTrailingBackslash("C:\\P\\"), "C:\\P\\");
  EXPECT_EQ(host::WithTrailingBackslash(""), "\\");
  EXPECT_EQ(host::UpperAscii("rawFile.dll"), "RAWFILE.DLL");
}

TEST(IniRules, Switches) {
  struct Case {
    const char* text;
    bool on;
  } cases[] = {{"on", true}, {"off", false}, {"OFF", false}, {"Off", false}, {"no", true},
               {"", true},   {"off ", true}, {"of", true},    {"0", true}};
  // Only "off", in any letter case, turns a switch off. A trailing space, "of", "0", "no" and
  // empty text all count as on.
  for (const auto& c : cases) EXPECT_EQ(SwitchIsOn(c.text), c.on) << '"' << c.text << '"';
}

TEST(IniRules, Integers) {
  EXPECT_EQ(ParseInteger("256"), 256);
  EXPECT_EQ(ParseInteger("-1"), -1);
  EXPECT_EQ(ParseInteger(" 12"), 12);
  // Leading spaces are skipped and trailing text is ignored; text that has no digits gives
  // nullopt.
  EXPECT_EQ(ParseInteger("12kb"), 12);
  EXPECT_EQ(ParseInteger("kb"), std::nullopt);
  EXPECT_EQ(ParseInteger(""), std::nullopt);
}

TEST(WavLayout, PcmHeaderFields) {
  saving::PcmFormat format{22050, 2, 16};
  auto h = saving::PcmWaveHeader(format, 1001);
  auto u32 = [&](size_t at) { return h[at] | h[at + 1] << 8 | h[at + 2] << 16 | uint32_t(h[at + 3]) << 24; };
  auto u16 = [&](size_t at) { return h[at] | h[at + 1] << 8; };
  EXPECT_EQ(std::string(h.begin(), h.begin() + 4), "RIFF");
  // The header is 46 bytes, so the RIFF size is 46 − 8 + 1001 data bytes + 1 pad byte = 1040.
  EXPECT_EQ(u32(4), 46u - 8 + 1002);  // the pad byte counts in the RIFF size
  EXPECT_EQ(std::string(h.begin() + 8, h.begin() + 16), "WAVEfmt ");
  // The fmt chunk is 18 bytes because it includes cbSize, which is 0 at offset 36.
  EXPECT_EQ(u32(16), 18u);
  EXPECT_EQ(u16(20), 1);
  EXPECT_EQ(u16(22), 2);
  EXPECT_EQ(u32(24), 22050u);
  // The block alignment is 2 channels × 16 bits / 8 = 4 bytes, so the byte rate is 22050 × 4.
  EXPECT_EQ(u32(28), 22050u * 4);
  EXPECT_EQ(u16(32), 4);
  EXPECT_EQ(u16(34), 16);
  EXPECT_EQ(u16(36), 0);
  EXPECT_EQ(std::string(h.begin() + 38, h.begin() + 42), "data");
  EXPECT_EQ(u32(42), 1001u);  // but not in the data size
  EXPECT_TRUE(saving::NeedsPadByte(1001));
  EXPECT_FALSE(saving::NeedsPadByte(1000));
}

TEST(Centering, CentresAndClampsToWorkArea) {
  const common::Rect work{0, 0, 1024, 740};
  struct Case {
    common::Rect reference;
    int w, h;
    int x, y;
  } cases[] = {
      {{100, 100, 500, 300}, 200, 100, 200, 150},   // centred on the owner
      {{0, 0, 1024, 740}, 201, 101, 411, 319},      // odd sizes truncate toward zero
      {{-300, -200, 100, 100}, 300, 200, 0, 0},     // left/top edge
      {{900, 600, 1100, 760}, 300, 200, 724, 540},  // right/bottom edge
      {{-50, 0, 50, 100}, 300, 200, 0, 0},          // negative centre truncates toward zero
  };
  for (const auto& c : cases) {
    // The expected values fit x = (left + right − w) / 2 truncated and then clamped to the work
    // area. For example, (0 + 1024 − 201) / 2 = 411; at the right edge, (900 + 1100 − 300) / 2 =
    // 850 is pulled back to 1024 − 300 = 724.
    common::Point p = common::CenteredPosition(c.w, c.h, c.reference, work);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
  }
}

}  // namespace
}  // namespace kvl
