// IniText against the table the system's profile functions pass under Wine
// (ini_profile_test.cpp), and what only a line-keeping writer shows: a
// change leaves every other line of the file as it was.
#include "plugins/common/ini_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "plugins/common/ini_file.h"
#include "plugins/common/tests/ini_cases.h"

namespace kvl::common {
namespace {

// Puts a '|' between lines and none at the end, the same form the profile test's Joined gives, so
// both tests compare against one expected string; {"a=1", "b=2"} gives "a=1|b=2".
std::string Joined(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += (joined.empty() ? "" : "|") + line;
  return joined;
}

// Maps each read kind of the shared table onto IniText; for kString, c.size is the same count the
// profile test passes to GetPrivateProfileStringA as its buffer size, so truncation must match
// too.
std::string Read(const IniText& ini, const test::IniCase& c) {
  switch (c.kind) {
    case test::IniReadKind::kString:
      return ini.GetString(c.section, c.key, c.fallback, c.size);
    case test::IniReadKind::kInt:
      return std::to_string(ini.GetInt(c.section, c.key, c.int_default));
    case test::IniReadKind::kSection:
      return Joined(ini.SectionLines(c.section));
    case test::IniReadKind::kSectionNames:
      return Joined(ini.SectionNames());
  }
  // Reached only for a kind value outside the four cases.
  return {};
}

// Each case starts from the case's file text, applies its writes in order, then reads; the profile
// test sends every write to WritePrivateProfileStringA, where a null key deletes the section, so
// here a null key maps to DeleteSection.
TEST(IniText, PassesTheTableOfTheSystemsFunctions) {
  for (const test::IniCase& c : test::IniCases()) {
    SCOPED_TRACE(c.what);
    // A case with no file starts from empty text, as the profile test then creates no file before
    // writing.
    IniText ini(c.file != nullptr ? c.file : "");
    for (const test::IniWrite& w : c.writes) {
      if (w.key == nullptr) {
        ini.DeleteSection(w.section);
      } else {
        ini.SetString(w.section, w.key, w.value);
      }
    }
    EXPECT_EQ(Read(ini, c), c.expected);
    // What was written reads the same once the text is read again.
    EXPECT_EQ(Read(IniText(ini.Text()), c), c.expected);
  }
}

// Holds a comment line, indentation, spaces around '=', a trailing comment and blank lines, all of
// which an edit must leave as they are.
constexpr const char* kFile =
    "; Kavrel settings\n"
    "[Playback]\n"
    "  BufferSize = 256   ; kilobytes\n"
    "WaveDeviceID=-1\n"
    "\n"
    "; the playlist\n"
    "[Playlist]\n"
    "Repeat=all\n"
    "\n";

TEST(IniText, ReadsTheTextBackUnchanged) {
  EXPECT_EQ(IniText(kFile).Text(), kFile);
  // A byte-order mark, CRLF, a bare CR before a CRLF and a last line without an ending must all
  // come back byte for byte, and the key after the mark must still be found.
  const std::string odd = "\xEF\xBB\xBF[S]\r\nk=v\r\r\nlast";
  IniText ini(odd);
  EXPECT_EQ(ini.Text(), odd);
  EXPECT_EQ(ini.GetString("S", "k", "d", 260), "v");
}

// Section and key match without regard to case, yet the file keeps its own spelling
// "WaveDeviceID"; a new key goes after the section's last key, before the blank line; a null value
// removes the line; an unknown section is appended at the end.
TEST(IniText, AChangeTouchesOnlyItsOwnLine) {
  IniText ini(kFile);
  ini.SetString("playback", "wavedeviceid", "2");
  ini.SetString("Playback", "PosX", "10");
  ini.SetString("Playlist", "Repeat", nullptr);
  ini.SetString("Saving", "MultiConvertWaveTag", "1");
  EXPECT_EQ(ini.Text(),
            "; Kavrel settings\n"
            "[Playback]\n"
            "  BufferSize = 256   ; kilobytes\n"
            "WaveDeviceID=2\n"
            "PosX=10\n"
            "\n"
            "; the playlist\n"
            "[Playlist]\n"
            "\n"
            "[Saving]\n"
            "MultiConvertWaveTag=1\n");
  // Everything from the header up to the next header goes, the blank line and the "; the playlist"
  // comment included.
  ini.DeleteSection("Playback");
  EXPECT_EQ(ini.Text(), "; Kavrel settings\n[Playlist]\n\n[Saving]\nMultiConvertWaveTag=1\n");
}

// Appended lines take CRLF from the file, and the unterminated last line "a=1" first gets one.
TEST(IniText, ANewLineGetsTheFilesLineEnding) {
  IniText ini("[S]\r\na=1");
  ini.SetString("S", "b", "2");
  ini.SetString("T", "c", "3");
  EXPECT_EQ(ini.Text(), "[S]\r\na=1\r\nb=2\r\n[T]\r\nc=3\r\n");
  // With no text to copy from, new lines end in CRLF, and spaces around section, key and value are
  // trimmed.
  IniText empty;
  empty.SetString(" S ", " k ", " v ");
  EXPECT_EQ(empty.Text(), "[S]\r\nk=v\r\n");
}

TEST(IniFile, ReadsAndWritesAFile) {
  // The process id keeps concurrent runs out of each other's directory.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kvl_ini_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / "KVL.ini").string();
  // No file yet, so the fallback comes back.
  EXPECT_EQ(ReadIniString(path, "S", "k", "d", 260), "d");
  EXPECT_TRUE(WriteIniString(path, "S", "k", "\"v\""));
  EXPECT_TRUE(WriteIniString(path, "S", "n", "0x10"));
  // The quotes written around v are gone on reading, and the lowercase section with the uppercase
  // key still match.
  EXPECT_EQ(ReadIniString(path, "s", "K", "d", 260), "v");
  EXPECT_EQ(ReadIniInt(path, "S", "n", 0), 16);
  // Section lines keep the value's text as written, quotes and "0x10" included.
  EXPECT_EQ(Joined(ReadIniSectionLines(path, "S")), "k=\"v\"|n=0x10");
  EXPECT_TRUE(WriteIniString(path, "S", nullptr, nullptr));
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "");
  // The directory holds only the ini file, so a write leaves nothing else behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);  // no temporary left
  // Writing into a directory that does not exist reports failure.
  EXPECT_FALSE(WriteIniString((dir / "missing" / "KVL.ini").string(), "S", "k", "v"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kvl::common
