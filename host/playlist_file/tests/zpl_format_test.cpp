#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "host/playlist_file/relative_names.h"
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

TEST(RelativeNames, TellsNamesRelativeToAFolderFromOthers) {
  for (const char* name : {"IMA_ADPCM.wav", "Sounds\\BOOM.GRP", "..\\x.voc", ".\\x.voc", "a/b.wav",
                           "[CD]\\X.GRP"}) {
    EXPECT_TRUE(IsFolderRelative(name)) << name;
  }
  for (const char* name : {"", "C:\\GAMES\\A.GRP", "c:/a.wav", "\\X.GRP", "/x.wav", "\\\\server\\share\\a.wav",
                           "C:a.wav"}) {
    EXPECT_FALSE(IsFolderRelative(name)) << name;
  }
}

TEST(RelativeNames, ResolvesAgainstTheFolderAsTheSystemDoes) {
  struct Case {
    const char* folder;
    const char* name;
    const char* path;
  } cases[] = {
      {"C:\\dist\\Demo\\", "IMA_ADPCM.wav", "C:\\dist\\Demo\\IMA_ADPCM.wav"},
      {"C:\\dist\\Demo\\", "Sub\\x.voc", "C:\\dist\\Demo\\Sub\\x.voc"},
      {"C:\\dist\\Demo\\", ".\\x.voc", "C:\\dist\\Demo\\x.voc"},
      {"C:\\dist\\Demo\\", "..\\Other\\x.voc", "C:\\dist\\Other\\x.voc"},
      {"C:\\dist\\Demo\\", "a/b\\c.wav", "C:\\dist\\Demo\\a/b\\c.wav"},  // separators as written
      {"C:\\dist\\Demo\\", "a\\\\..\\c.wav", "C:\\dist\\Demo\\c.wav"},  // a doubled separator
      {"C:\\dist\\Demo\\", "Sub\\", "C:\\dist\\Demo\\Sub\\"},
      // Bytes that are not "." or ".." steps stay as they are (a double-byte
      // character whose second byte is '\\', as in Shift-JIS, among them).
      {"C:\\dist\\Demo\\", "\x95\\\\x.wav", "C:\\dist\\Demo\\\x95\\\\x.wav"},
      {"C:\\dist\\", "..\\..\\..\\x.wav", "C:\\x.wav"},  // never above the drive
      {"Z:/tmp/list/", "x.wav", "Z:/tmp/list/x.wav"},
      {"Z:/tmp/list", "x.wav", "Z:/tmp/list\\x.wav"},
      {"\\\\server\\share\\dir\\", "..\\..\\x.wav", "\\\\server\\share\\x.wav"},  // nor above the share
      {"C:\\dist\\Demo\\", "[CD]\\X.GRP", "C:\\dist\\Demo\\[CD]\\X.GRP"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveInFolder(c.folder, c.name, 260), c.path) << c.name;
  // A full path that would not fit the field: nothing.
  std::string folder = "C:\\" + std::string(240, 'f') + "\\";
  EXPECT_EQ(ResolveInFolder(folder, std::string(15, 'n'), 260)->size(), 259u);
  EXPECT_FALSE(ResolveInFolder(folder, std::string(16, 'n'), 260));
}

// Loading gives the node the full path; the writer writes a name into a
// playlist in the same folder as a playlist there gave it, and every other
// name whole.
TEST(RelativeNames, LoadedNamesAreWrittenAsTheyWereGiven) {
  RelativeNames names;
  const std::string demo = "C:\\dist\\Demo\\";
  EXPECT_EQ(ResolveLoadedName(demo, "IMA_ADPCM.wav", 260, &names), demo + "IMA_ADPCM.wav");
  EXPECT_EQ(ResolveLoadedName(demo, ".\\Sub\\x.VOC", 260, &names), demo + "Sub\\x.VOC");
  EXPECT_EQ(ResolveLoadedName(demo, "C:\\GAMES\\A.GRP", 260, &names), "C:\\GAMES\\A.GRP");
  EXPECT_EQ(ResolveLoadedName(demo, "\\X.GRP", 260, &names), "\\X.GRP");
  EXPECT_EQ(ResolveLoadedName(demo, "", 260, &names), "");
  EXPECT_EQ(ResolveLoadedName("", "x.wav", 260, &names), "x.wav");  // no folder known
  EXPECT_EQ(ResolveLoadedName(demo, std::string(260, 'n'), 260, &names), std::string(260, 'n'));
  EXPECT_EQ(names.Size(), 2u);

  EXPECT_EQ(names.NameToWrite(demo, demo + "IMA_ADPCM.wav"), "IMA_ADPCM.wav");
  EXPECT_EQ(names.NameToWrite(demo, demo + "Sub\\x.VOC"), ".\\Sub\\x.VOC");
  // The same folder however it is spelled.
  EXPECT_EQ(names.NameToWrite("c:/DIST/demo/", "c:\\dist\\demo\\ima_adpcm.WAV"), "IMA_ADPCM.wav");
  EXPECT_EQ(names.NameToWrite("C:\\dist\\Demo", demo + "IMA_ADPCM.wav"), "IMA_ADPCM.wav");
  // Another folder, another file, a full path given as such: whole.
  EXPECT_EQ(names.NameToWrite("C:\\dist\\", demo + "IMA_ADPCM.wav"), demo + "IMA_ADPCM.wav");
  EXPECT_EQ(names.NameToWrite(demo, demo + "other.wav"), demo + "other.wav");
  EXPECT_EQ(names.NameToWrite(demo, "C:\\GAMES\\A.GRP"), "C:\\GAMES\\A.GRP");
  // Without a memory the name is resolved all the same.
  EXPECT_EQ(ResolveLoadedName(demo, "y.wav", 260, nullptr), demo + "y.wav");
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

// The text arrives in blocks: a file of any size costs one block of memory,
// lines come out as soon as their bytes are read, and a CR LF split between
// two blocks is still one line end.
TEST(PlaylistText, ReadsInBoundedBlocks) {
  uint64_t requested = 0;
  PlaylistTextReader endless(
      [&](char* buffer, size_t count) {
        for (size_t i = 0; i < count; ++i, ++requested) buffer[i] = requested % 100 == 99 ? '\n' : 'z';
        return count;
      },
      uint64_t(1) << 40);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(endless.NextLine(), std::string(99, 'z'));
  EXPECT_LE(requested, 2 * kTextBlockSize);
  EXPECT_EQ(endless.Position(), 100000u);

  std::string text = std::string(kTextBlockSize - 1, 'a') + "\r\nb\r" + std::string(kTextBlockSize - 2, 'c') + "\r\n";
  for (size_t block : {size_t(1), size_t(7), kTextBlockSize}) {
    size_t offset = 0;
    PlaylistTextReader reader(
        [&](char* buffer, size_t count) {
          size_t n = std::min({count, block, text.size() - offset});
          if (n != 0) std::memcpy(buffer, text.data() + offset, n);
          offset += n;
          return n;
        },
        text.size());
    std::vector<std::string> lines;
    while (auto line = reader.NextLine()) lines.push_back(*line);
    EXPECT_EQ(lines, Lines(text)) << block;
    EXPECT_EQ(reader.Position(), text.size()) << block;
  }
}

// Whatever a node holds, the line written for it loads back with the same
// resource, types, data strings, start and length: as one line when it
// fits the reader's limit (the title shortened if need be), else written
// whole and reported. Brackets are in titles only: nothing else is escaped.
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
    PlaylistLine node = Line(text(255, brackets), text(9, false), text(255, false),
                             (round % 3 == 0 ? "E:\\" : "C:\\") + text(250, false), text(9, false),
                             text(255, false), rng(), rng());
    bool fits = false;
    std::string written = FormatPlaylistLine(node, cd, &fits);
    std::vector<std::string> lines = Lines(written);
    PlaylistLine loaded;
    if (fits) {
      ASSERT_LE(written.size(), kMaxLineChars + 2);
      ASSERT_EQ(lines.size(), 1u) << written;
      loaded = ParsePlaylistLine(lines[0], cd);
    } else {
      ASSERT_GT(written.size(), kMaxLineChars + 2);
      ASSERT_GT(lines.size(), 1u);
      loaded = ParsePlaylistLine(std::string_view(written).substr(0, written.size() - 2), cd);
    }
    PlaylistLine expected = node;
    expected.title = loaded.title;
    EXPECT_EQ(loaded, expected) << written;
    if (!brackets && written.size() < kMaxLineChars) EXPECT_EQ(loaded.title, node.title);
    if (HasFailure()) return;
  }
}

// The title alone is written so that it cannot spoil the fields after it: a
// '<' left open gets its '>', an early '>' ends it as the reader would.
TEST(PlaylistRoundTrip, TitleBracketsNeverSpoilTheFieldsAfterIt) {
  struct Case {
    std::string title;
    std::string loaded;
  } cases[] = {{"a < b", "a < b>"}, {"a > b", "a "},         {"><", ""},
               {"a>b<c", "a"},      {"<Unknown>", "<Unknown>"}, {"x<<y>", "x<<y>>"}};
  for (const auto& c : cases) {
    std::string text = FormatPlaylistLine(Line(c.title, "WAV", "d<1>", "C:\\a.wav", "PLAIN", "e", 5, 1), {});
    PlaylistLine loaded = ParsePlaylistLine(Lines(text)[0], {});
    EXPECT_EQ(loaded, Line(c.loaded, "WAV", "d<1>", "C:\\a.wav", "PLAIN", "e", 5, 1)) << c.title;
  }
}

// A line that cannot be kept within the limit without cutting a data string
// is written whole and reported; one that can loses title characters only.
TEST(PlaylistLineFormat, OverlongLinesKeepTheirDataStrings) {
  const std::string data(255, 'd');
  const std::string path = "C:\\" + std::string(200, 'p');
  const struct {
    const char* name;
    std::string title;
    std::string resourceData;
    bool fits;
  } cases[] = {
      {"short", "t", "r", true},
      {"long title is shortened", std::string(255, 't'), data, true},
      {"data strings alone too long", "t", data + "", false},
  };
  for (const auto& c : cases) {
    PlaylistLine node = Line(c.title, "WAV", data, path, "GRP", c.resourceData, 1, 2);
    if (!c.fits) node.audioDataString = data + data;  // more than a node holds: past the limit
    bool fits = !c.fits;
    std::string text = FormatPlaylistLine(node, {}, &fits);
    EXPECT_EQ(fits, c.fits) << c.name;
    PlaylistLine loaded = ParsePlaylistLine(std::string_view(text).substr(0, text.size() - 2), {});
    EXPECT_EQ(loaded.audioDataString, node.audioDataString) << c.name;
    EXPECT_EQ(loaded.resourceDataString, node.resourceDataString) << c.name;
    EXPECT_EQ(loaded.resourceName, node.resourceName) << c.name;
    if (c.fits) {
      EXPECT_LE(text.size(), kMaxLineChars + 2) << c.name;
      EXPECT_EQ(node.title.compare(0, loaded.title.size(), loaded.title), 0) << c.name;
    } else {
      EXPECT_EQ(loaded.title, node.title) << c.name;
    }
  }
}

}  // namespace
}  // namespace kvl::zpl
