#include "host/playlist_file/playlist_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/plugins/reporting.h"
#include "host/plugins/text_fields.h"
#include "tests/support/captured_reports.h"
#include "tests/support/plugin_test_host.h"
#include "tests/support/windows_test_support.h"

namespace kvl::zpl {
namespace {

class CancelAfter : public PlaylistFileProgress {
 public:
  explicit CancelAfter(int polls) : polls_(polls) {}
  bool CancelRequested() override { return polls_-- <= 0; }

 private:
  int polls_;
};

struct Nodes {
  std::vector<PlaylistNode*> list;
  ~Nodes() {
    for (auto* n : list) GlobalFree(n);
  }
  PlaylistNode* Add(const char* title, const char* audioType, const std::string& path, const char* dataString,
                    DWORD start, DWORD length) {
    PlaylistNode* node = test::NewNode(audioType, "PLAIN", path, dataString, start, length);
    host::CopyToField(node->AudioTitle, title);
    list.push_back(node);
    return node;
  }
};

PlaylistFileSettings FakeCd(const std::string& letters) {
  PlaylistFileSettings s;
  s.cdDriveLetters = [letters] { return letters; };
  return s;
}

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

size_t FilesIn(const std::string& dir) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((dir + "*").c_str(), &found);
  size_t n = 0;
  if (h == INVALID_HANDLE_VALUE) return 0;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++n;
  } while (FindNextFileA(h, &found));
  FindClose(h);
  return n;
}

TEST(PlaylistFile, SavesAndLoadsNodes) {
  test::TempDir dir;
  Nodes nodes;
  nodes.Add("intro", "VOC", "E:\\GAMES\\SOUNDS.GRP", "INTRO.VOC", 0, 20000);
  PlaylistNode* untitled = nodes.Add("", "WAV", "C:\\a <b> c.wav", "", 0x10, 0xFFFF);
  std::string path = dir.File("list.zpl");
  PlaylistFileProgress quiet;
  ASSERT_EQ(SavePlaylistFile(path, nodes.list, FakeCd("E"), quiet), SaveResult::kSaved);
  EXPECT_STREQ(untitled->AudioTitle, "<Unknown>");
  EXPECT_EQ(Text(test::ReadFileBytes(path)),
            "<intro> <VOC> <> <[CD]\\GAMES\\SOUNDS.GRP> <PLAIN> <INTRO.VOC> 0 4E20\r\n"
            "<<Unknown>> <WAV> <> <C:\\a <b> c.wav> <PLAIN> <> 10 FFFF\r\n");

  Nodes loaded;
  LoadResult result = LoadPlaylistFile(path, FakeCd("DF"), quiet, [&](PlaylistNode* n) { loaded.list.push_back(n); });
  EXPECT_TRUE(result.opened);
  ASSERT_EQ(result.nodes, 2u);
  ASSERT_EQ(loaded.list.size(), 2u);
  EXPECT_STREQ(loaded.list[0]->ResourceName, "D:\\GAMES\\SOUNDS.GRP");
  EXPECT_STREQ(loaded.list[0]->ResourceDataString, "INTRO.VOC");
  EXPECT_EQ(loaded.list[0]->Length, 20000u);
  EXPECT_STREQ(loaded.list[1]->AudioTitle, "<Unknown>");
  EXPECT_STREQ(loaded.list[1]->ResourceName, "C:\\a <b> c.wav");
  EXPECT_EQ(loaded.list[1]->SortKey, 0);
}

TEST(PlaylistFile, LoadsBareLineEndsAndCutsLongTexts) {
  test::TempDir dir;
  std::string path = dir.File("lf.zpl");
  std::string longTitle(400, 't');
  test::WriteFileText(path, "<a> <WAV> <> <C:\\x.wav> <PLAIN> <> 0 1\n<" + longTitle + "> <TOOLONGTYPE> <> <p> <R> <> 2 3");
  Nodes loaded;
  PlaylistFileProgress quiet;
  LoadResult result = LoadPlaylistFile(path, {}, quiet, [&](PlaylistNode* n) { loaded.list.push_back(n); });
  ASSERT_EQ(result.nodes, 2u);
  EXPECT_STREQ(loaded.list[0]->AudioTitle, "a");
  EXPECT_EQ(std::string(loaded.list[1]->AudioTitle), std::string(255, 't'));
  EXPECT_STREQ(loaded.list[1]->AudioType, "TOOLONGTY");
  EXPECT_EQ(loaded.list[1]->Start, 2u);
}

// A node whose data strings and path cannot be kept within the reader's
// limit is saved whole, not cut, and the save reports it.
TEST(PlaylistFile, ALineThatCannotBeKeptShortIsSavedWholeWithAWarning) {
  test::TempDir dir;
  test::CapturedReports capture;
  Nodes nodes;
  nodes.Add("short", "WAV", "C:\\a.wav", "", 0, 1);
  PlaylistNode* big = nodes.Add(std::string(255, 't').c_str(), "WAV", "C:\\" + std::string(250, 'p'),
                                std::string(255, 'r').c_str(), 0, 1);
  host::CopyToField(big->AudioDataString, std::string(255, 'a'));
  std::string path = dir.File("big.zpl");
  PlaylistFileProgress quiet;
  ASSERT_EQ(SavePlaylistFile(path, nodes.list, {}, quiet), SaveResult::kSaved);
  ASSERT_EQ(capture.texts.size(), 1u);
  EXPECT_EQ(capture.texts[0],
            "big.zpl: 1 node(s) need lines longer than 770 characters. They were saved whole, but will not load "
            "back as they were saved.");
  std::string text = Text(test::ReadFileBytes(path));
  EXPECT_NE(text.find("<" + std::string(255, 'a') + ">"), std::string::npos);
  EXPECT_NE(text.find("<" + std::string(255, 'r') + ">"), std::string::npos);
  EXPECT_NE(text.find("<" + std::string(255, 't') + ">"), std::string::npos);
}

// A large file picked as a playlist is read line by line: Cancel stops it
// after the line being read.
TEST(PlaylistFile, CancelStopsLoadingALargeFile) {
  test::TempDir dir;
  std::string path = dir.File("large.zpl");
  std::string line = "<t> <WAV> <> <C:\\x.wav> <PLAIN> <> 0 1\r\n";
  std::string text;
  while (text.size() < (8u << 20)) text += line;
  test::WriteFileText(path, text);
  CancelAfter cancel(5);
  int calls = 0;
  LoadResult result = LoadPlaylistFile(path, {}, cancel, [&](PlaylistNode* n) {
    ++calls;
    GlobalFree(n);
  });
  EXPECT_TRUE(result.opened);
  EXPECT_EQ(result.nodes, 5u);
  EXPECT_EQ(calls, 5);
}

using kvl::test::CurrentFolder;

// A playlist that names its items relative to its own folder (as Demo.zpl
// does): they are taken relative to that folder, whatever folder is
// current, and the nodes hold the full paths. Saved again into the same
// folder the file is written as it was; into another folder the relative
// names are written whole, so that they still name the same files.
TEST(PlaylistFile, RelativeNamesAreTheListsFolderAndSaveAsTheyWere) {
  test::TempDir dir;
  const std::string demo = dir.Subdir("Demo");
  const std::string elsewhere = dir.Subdir("Elsewhere");
  const std::string text =
      "<IMA> <WAV> <> <IMA_ADPCM.wav> <PLAIN> <> 0 FFFFFFFF\r\n"
      "<boom> <VOC> <> <.\\Sub\\Demo.grp> <GRP> <BOOM.VOC> 10 20\r\n"
      "<whole> <WAV> <> <C:\\GAMES\\A.WAV> <PLAIN> <> 0 1\r\n"
      "<up> <WAV> <> <..\\up.wav> <PLAIN> <> 0 1\r\n";
  const std::string path = demo + "Demo.zpl";
  test::WriteFileText(path, text);
  CurrentFolder current(elsewhere);
  Nodes loaded;
  PlaylistFileProgress quiet;
  RelativeNames names;
  // Loaded by a relative path as well: the playlist's folder is a full one.
  LoadResult result = LoadPlaylistFile("..\\Demo\\Demo.zpl", FakeCd(""), quiet,
                                       [&](PlaylistNode* n) { loaded.list.push_back(n); }, &names);
  ASSERT_EQ(result.nodes, 4u);
  EXPECT_STREQ(loaded.list[0]->ResourceName, (demo + "IMA_ADPCM.wav").c_str());
  EXPECT_STREQ(loaded.list[1]->ResourceName, (demo + "Sub\\Demo.grp").c_str());
  EXPECT_STREQ(loaded.list[1]->ResourceDataString, "BOOM.VOC");
  EXPECT_STREQ(loaded.list[2]->ResourceName, "C:\\GAMES\\A.WAV");
  EXPECT_STREQ(loaded.list[3]->ResourceName, (dir.Path() + "up.wav").c_str());

  // Saved over itself: the same lines.
  ASSERT_EQ(SavePlaylistFile(path, loaded.list, FakeCd(""), quiet, &names), SaveResult::kSaved);
  EXPECT_EQ(Text(test::ReadFileBytes(path)), text);
  // Under another name in the same folder: the same lines.
  ASSERT_EQ(SavePlaylistFile(demo + "Copy.zpl", loaded.list, FakeCd(""), quiet, &names), SaveResult::kSaved);
  EXPECT_EQ(Text(test::ReadFileBytes(demo + "Copy.zpl")), text);
  // In another folder: every file named whole.
  ASSERT_EQ(SavePlaylistFile(elsewhere + "Moved.zpl", loaded.list, FakeCd(""), quiet, &names), SaveResult::kSaved);
  EXPECT_EQ(Text(test::ReadFileBytes(elsewhere + "Moved.zpl")),
            "<IMA> <WAV> <> <" + demo + "IMA_ADPCM.wav> <PLAIN> <> 0 FFFFFFFF\r\n"
            "<boom> <VOC> <> <" + demo + "Sub\\Demo.grp> <GRP> <BOOM.VOC> 10 20\r\n"
            "<whole> <WAV> <> <C:\\GAMES\\A.WAV> <PLAIN> <> 0 1\r\n"
            "<up> <WAV> <> <" + dir.Path() + "up.wav> <PLAIN> <> 0 1\r\n");
  // That copy loads back to the same files from anywhere.
  Nodes again;
  LoadPlaylistFile(elsewhere + "Moved.zpl", FakeCd(""), quiet, [&](PlaylistNode* n) { again.list.push_back(n); });
  ASSERT_EQ(again.list.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_STREQ(again.list[i]->ResourceName, loaded.list[i]->ResourceName) << i;
}

TEST(PlaylistFile, AMissingFileIsReported) {
  test::TempDir dir;
  test::CapturedReports capture;
  PlaylistFileProgress quiet;
  int calls = 0;
  LoadResult result = LoadPlaylistFile(dir.File("none.zpl"), {}, quiet, [&](PlaylistNode*) { ++calls; });
  EXPECT_FALSE(result.opened);
  EXPECT_EQ(calls, 0);
  ASSERT_EQ(capture.texts.size(), 1u);
  EXPECT_EQ(capture.texts[0].rfind("Error loading playlist: " + dir.File("none.zpl") + "\n", 0), 0u);
}

// A save that cannot finish leaves the previous playlist exactly as it was
// and no stray file beside it.
TEST(PlaylistFile, AFailedOrCancelledSaveKeepsThePreviousFile) {
  test::TempDir dir;
  Nodes nodes;
  nodes.Add("one", "WAV", "C:\\1.wav", "", 0, 1);
  nodes.Add("two", "WAV", "C:\\2.wav", "", 0, 1);
  const std::string old = "<old> <WAV> <> <C:\\old.wav> <PLAIN> <> 0 1\r\n";
  std::string path = dir.File("keep.zpl");

  test::WriteFileText(path, old);
  CancelAfter cancel(1);  // after the first line
  EXPECT_EQ(SavePlaylistFile(path, nodes.list, FakeCd(""), cancel), SaveResult::kCancelled);
  EXPECT_EQ(Text(test::ReadFileBytes(path)), old);
  EXPECT_EQ(FilesIn(dir.Path()), 1u);

  // The last step fails: a directory holds the name.
  std::string taken = dir.Subdir("taken.zpl");
  taken.pop_back();
  {
    test::CapturedReports capture;
    PlaylistFileProgress quiet;
    EXPECT_EQ(SavePlaylistFile(taken, nodes.list, FakeCd(""), quiet), SaveResult::kFailed);
    ASSERT_EQ(capture.texts.size(), 1u);
    EXPECT_EQ(capture.texts[0].rfind("Error saving playlist: " + taken + "\n", 0), 0u);
  }
  EXPECT_EQ(Text(test::ReadFileBytes(path)), old);
  EXPECT_EQ(FilesIn(dir.Path()), 1u);

  test::CapturedReports capture;
  PlaylistFileProgress quiet;
  EXPECT_EQ(SavePlaylistFile(dir.File("no such dir\\x.zpl"), nodes.list, FakeCd(""), quiet), SaveResult::kFailed);
  EXPECT_EQ(capture.texts.size(), 1u);
}

}  // namespace
}  // namespace kvl::zpl
