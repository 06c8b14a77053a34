#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "host/playlist_file/zpl_line.h"
#include "host/playlist_file/zpl_text.h"

namespace kvl::zpl {
namespace {

PlaylistLine Line(std::string title, std::string audioType, std::string audioData, std::string path,
                  std::string resourceType, std::string resourceData, uint32_t start, uint32_t length) {
  return {title, audioType, audioData, path, resourceType, resourceData, start, length};
}

TEST(PlaylistLineFormat, WritesTheFieldsInBracketsAndHexNumbers) {
  EXPECT_EQ(FormatPlaylistLine(Line("intro", "VOC", "", "C:\\GAMES\\SOUNDS.GRP", "GRP", "INTRO.VOC", 0, 20000), {}),
            "<intro> <VOC> <> <C:\\GAMES\\SOUNDS.GRP> <GRP> <INTRO.VOC> 0 4E20\r\n");
  EXPECT_EQ(FormatPlaylistLine(Line("<Unknown>", "BNK", "1A2B", "D:\\x.bnk", "PLAIN", "", 0xABCDEF, 0xFFFFFFFF), {}),
            "<<Unknown>> <BNK> <1A2B> <D:\\x.bnk> <PLAIN> <> ABCDEF FFFFFFFF\r\n");
}

TEST(PlaylistLineFormat, ReadsLinesByBracketDepth) {
  const PlaylistLine defaults;
  struct Case {
    const char* what;
    std::string text;
    PlaylistLine expected;
  } cases[] = {
      {"plain line", "<intro> <VOC> <> <C:\\A.GRP> <GRP> <INTRO.VOC> 0 4E20",
       Line("intro", "VOC", "", "C:\\A.GRP", "GRP", "INTRO.VOC", 0, 0x4E20)},
      {"balanced brackets survive", "<a <b> c> <WAV> <> <p> <PLAIN> <> 10 20",
       Line("a <b> c", "WAV", "", "p", "PLAIN", "", 0x10, 0x20)},
      {"an extra '>' cuts the title, the rest still loads", "<a > b> <WAV> <x> <p> <PLAIN> <> 1 2",
       Line("a ", "WAV", "x", "p", "PLAIN", "", 1, 2)},
      {"an extra '<' makes every field fall back", "<a < b> <WAV> <x> <p> <PLAIN> <> 1 2",
       Line("<Unknown>", "", "", "", "", "", 0, 0xFFFFFFFF)},
      {"empty line", "", defaults},
      {"fields but no numbers", "<t> <A> <> <p> <R> <d>", Line("t", "A", "", "p", "R", "d", 0, 0xFFFFFFFF)},
      {"start but no length", "<t> <A> <> <p> <R> <d> 7F", Line("t", "A", "", "p", "R", "d", 0x7F, 0xFFFFFFFF)},
      {"lower case and 0x prefixes", "<t> <A> <> <p> <R> <d> 0xff 0X10", Line("t", "A", "", "p", "R", "d", 0xFF, 0x10)},
      {"numbers beyond 32 bits", "<t> <A> <> <p> <R> <d> 123456789 1", Line("t", "A", "", "p", "R", "d", 0xFFFFFFFF, 1)},
      {"missing later fields keep defaults", "<t> <A> 5 6", Line("t", "A", "", "", "", "", 5, 6)},
      {"text between fields is ignored", "x<t>y<A>z<> <p> <R> <d> 1 2", Line("t", "A", "", "p", "R", "d", 1, 2)},
  };
  for (const auto& c : cases) EXPECT_EQ(ParsePlaylistLine(c.text, {}), c.expected) << c.what;
}

TEST(PlaylistLineFormat, CdMarkerOnBothSides) {
  struct Case {
    const char* what;
    CdSettings cd;
    std::string path;
    std::string written;  // field 4 as written
    std::string loaded;   // path after loading that field back
  } cases[] = {
      {"CD drive replaced by the marker and loaded onto the chosen drive", {true, true, 1, "DF"},
       "D:\\MUSIC\\A.GRP", "[CD]\\MUSIC\\A.GRP", "F:\\MUSIC\\A.GRP"},
      {"lower-case drive letter", {true, true, 0, "E"}, "e:\\a.grp", "[CD]\\a.grp", "E:\\a.grp"},
      {"hard disk never gets the marker", {true, true, 0, "E"}, "C:\\a.grp", "C:\\a.grp", "C:\\a.grp"},
      {"PutCD off", {false, true, 0, "E"}, "E:\\a.grp", "E:\\a.grp", "E:\\a.grp"},
      {"no CD drive at the index loads without a drive", {true, true, 0, ""}, "[CD]\\X.GRP", "[CD]\\X.GRP",
       "\\X.GRP"},
      {"TreatCD off keeps the marker", {true, false, 0, "E"}, "E:\\a.grp", "[CD]\\a.grp", "[CD]\\a.grp"},
      {"marker after a space drops the text before it", {false, true, 0, "E"}, "old [CD]\\a.grp",
       "old [CD]\\a.grp", "E:\\a.grp"},
      {"marker inside a word is kept", {false, true, 0, "E"}, "x[CD]\\a.grp", "x[CD]\\a.grp", "x[CD]\\a.grp"},
  };
  for (const auto& c : cases) {
    std::string text = FormatPlaylistLine(Line("t", "A", "", c.path, "R", "", 0, 1), c.cd);
    EXPECT_EQ(text, "<t> <A> <> <" + c.written + "> <R> <> 0 1\r\n") << c.what;
    EXPECT_EQ(ParsePlaylistLine(text, c.cd).resourceName, c.loaded) << c.what;
  }
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  PlaylistTextReader reader(text);
  while (auto line = reader.NextLine()) lines.push_back(*line);
  return lines;
}

TEST(PlaylistText, SplitsLinesAsTheLoaderReadsThem) {
  std::string s770(770, 'a'), s771(771, 'b'), s1600(1600, 'c');
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty file", "", {}},
      {"CR LF and bare LF", "one\r\ntwo\nthree", {"one", "two", "three"}},
      {"blank line is a line", "one\n\ntwo\n", {"one", "", "two"}},
      {"lone CR stays in the line", "a\rb\n", {"a\rb"}},
      {"770 characters and the line end fit", s770 + "\r\nx", {s770, "x"}},
      {"771 characters leave the line end for the next read", s771 + "\r\nx", {s771, "", "x"}},
      {"a long line comes in 771-character pieces", s1600 + "\n",
       {std::string(771, 'c'), std::string(771, 'c'), std::string(58, 'c')}},
  };
  for (const auto& c : cases) EXPECT_EQ(Lines(c.text), c.lines) << c.what;
}

// Whatever a node holds, the line written for it loads back as one node
// with the same resource, types, start and length, and the same texts
// whenever they fit and are balanced.
TEST(PlaylistRoundTrip, EveryWrittenLineLoadsBackAsItsNode) {
  std::mt19937 rng(5);
  auto text = [&](size_t max, bool brackets) {
    std::string s(rng() % (max + 1), 'x');
    for (auto& c : s) {
      uint32_t r = rng() % 40;
      c = brackets && r == 0 ? '<' : brackets && r == 1 ? '>' : char('A' + r % 26);
    }
    return s;
  };
  const CdSettings cd{true, true, 0, "E"};
  for (int round = 0; round < 3000; ++round) {
    bool brackets = round % 2 == 1;
    PlaylistLine node = Line(text(255, brackets), text(9, false), text(255, brackets),
                             (round % 3 == 0 ? "E:\\" : "C:\\") + text(250, false), text(9, false),
                             text(255, brackets), rng(), rng());
    std::string written = FormatPlaylistLine(node, cd);
    ASSERT_LE(written.size(), kMaxLineChars + 2);
    std::vector<std::string> lines = Lines(written);
    ASSERT_EQ(lines.size(), 1u) << written;
    PlaylistLine loaded = ParsePlaylistLine(lines[0], cd);
    EXPECT_EQ(loaded.audioType, node.audioType);
    EXPECT_EQ(loaded.resourceName, node.resourceName);
    EXPECT_EQ(loaded.resourceType, node.resourceType);
    EXPECT_EQ(loaded.start, node.start);
    EXPECT_EQ(loaded.length, node.length);
    if (!brackets) EXPECT_EQ(loaded.resourceDataString, node.resourceDataString);
    if (!brackets && written.size() < kMaxLineChars) EXPECT_EQ(loaded, node);
    if (HasFailure()) return;
  }
}

TEST(PlaylistRoundTrip, UnbalancedTextGetsItsMissingBrackets) {
  struct Case {
    std::string title;
    std::string loaded;
  } cases[] = {{"a < b", "a < b>"}, {"a > b", "<a > b"}, {"><", "<><>"}, {"<Unknown>", "<Unknown>"}};
  for (const auto& c : cases) {
    std::string text = FormatPlaylistLine(Line(c.title, "WAV", "", "C:\\a.wav", "PLAIN", "", 0, 1), {});
    PlaylistLine loaded = ParsePlaylistLine(Lines(text)[0], {});
    EXPECT_EQ(loaded.title, c.loaded) << c.title;
    EXPECT_EQ(loaded.resourceName, "C:\\a.wav") << c.title;
  }
}

}  // namespace
}  // namespace kvl::zpl
