// kvlcli scan, list and --save-playlist as a user runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fakes/fake_format.h"
#include "tests/support/windows_test_support.h"

namespace kvl::test {
namespace {

class KvlcliScanTest : public ::testing::Test {
 protected:
  // Builds a Plugins folder holding the fake audio and raw-file plug-ins. It then writes an ini
  // that points both AFPlugins and RFPlugins at that folder and sets PutCD=on under Playlist.
  void SetUp() override {
    std::string dir = dir_.Subdir("Plugins");
    CopyFiles(TestPluginDir(), dir, {"fake_audio.dll"});
    CopyFiles(DistDir() + "Plugins\\", dir, {"rawfile.dll"});
    WriteFileText(ini_, "[PluginDirectories]\r\nAFPlugins=" + dir + "\r\nRFPlugins=" + dir +
                            "\r\n[Playlist]\r\nPutCD=on\r\n");
  }
  ProcessResult Run(const std::string& args) {
    // Runs kvlcli.exe from the dist directory with this test's ini; the paths are quoted because
    // they may contain spaces.
    return RunProcess("\"" + DistDir() + "kvlcli.exe\" --ini \"" + ini_ + "\" " + args);
  }
  std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

  TempDir dir_;
  // Initialised after dir_ because members are built in declaration order and dir_ is declared
  // first.
  std::string ini_ = dir_.File("KVL.ini");
};

// 140000 'x' bytes holding two items of 800 data bytes, at 10 and at 64000 - 4 = 63996; each item
// is 824 bytes long.
std::vector<uint8_t> FileWithItems() {
  std::vector<uint8_t> file(140000, 'x');
  auto item = fake::MakeAudioItem(8000, 1, 8, std::vector<uint8_t>(800, 0x80));
  for (size_t at : {size_t(10), size_t(64000 - 4)}) std::copy(item.begin(), item.end(), file.begin() + long(at));
  return file;
}

TEST_F(KvlcliScanTest, ScanPrintsItemsAndSavesThemAsAPlaylistThatListsTheSame) {
  std::string data = dir_.File("game.dat");
  WriteFileBytes(data, FileWithItems());
  std::string zpl = dir_.File("found.zpl");
  ProcessResult scan = Run("scan " + Quoted(data) + " --save-playlist " + Quoted(zpl));
  EXPECT_EQ(scan.exitCode, 0u) << scan.err;
  // One tab-separated line per item: audio type, resource type, an empty field, start, length, 100
  // and title.
  const std::string items = "FAKE\tPLAIN\t\t10\t824\t100\t<Unknown>\n"
                            "FAKE\tPLAIN\t\t63996\t824\t100\t<Unknown>\n";
  EXPECT_EQ(scan.out, items + "Found 2 files.\n");
  std::vector<uint8_t> saved = ReadFileBytes(zpl);
  // The playlist writes start and length in hex: 10 becomes A, 63996 becomes F9FC and 824 becomes
  // 338.
  EXPECT_EQ(std::string(saved.begin(), saved.end()),
            "<<Unknown>> <FAKE> <> <" + data + "> <PLAIN> <> A 338\r\n"
            "<<Unknown>> <FAKE> <> <" + data + "> <PLAIN> <> F9FC 338\r\n");

  ProcessResult list = Run("list " + Quoted(zpl));
  EXPECT_EQ(list.exitCode, 0u) << list.err;
  // list prints the same item lines as scan, without the "Found" line.
  EXPECT_EQ(list.out, items);

  // probe writes its items the same way.
  std::string item = dir_.File("one.fak");
  WriteFileBytes(item, fake::MakeAudioItem(8000, 1, 8, std::vector<uint8_t>(80, 0x80)));
  std::string probed = dir_.File("probed.zpl");
  ProcessResult probe = Run("probe " + Quoted(item) + " --save-playlist " + Quoted(probed));
  EXPECT_EQ(probe.exitCode, 0u) << probe.err;
  saved = ReadFileBytes(probed);
  // A probed file gets its file name as title, and its length is 80 + 24 = 104, which is 68 in
  // hex.
  EXPECT_EQ(std::string(saved.begin(), saved.end()), "<one.fak> <FAKE> <> <" + item + "> <PLAIN> <> 0 68\r\n");
}

TEST_F(KvlcliScanTest, ScanningADirectoryAndFindingNothing) {
  std::string sub = dir_.Subdir("data");
  WriteFileBytes(sub + "a.dat", FileWithItems());
  WriteFileBytes(dir_.Subdir("data\\deeper") + "b.dat", FileWithItems());
  // Drops the trailing backslash from the folder path.
  sub.pop_back();
  ProcessResult all = Run("scan " + Quoted(sub));
  EXPECT_EQ(all.exitCode, 0u) << all.err;
  // Recursing finds both files with two items each, so 4; --no-recurse finds only a.dat's 2.
  EXPECT_NE(all.out.find("Found 4 files.\n"), std::string::npos) << all.out;
  ProcessResult top = Run("scan --no-recurse " + Quoted(sub));
  EXPECT_NE(top.out.find("Found 2 files.\n"), std::string::npos) << top.out;

  std::string plain = dir_.File("plain.txt");
  WriteFileText(plain, "nothing in here");
  ProcessResult none = Run("scan " + Quoted(plain));
  // Finding nothing exits with 1.
  EXPECT_EQ(none.exitCode, 1u);
  EXPECT_EQ(none.out, "Found no files.\n");

  ProcessResult missing = Run("list " + Quoted(dir_.File("missing.zpl")));
  EXPECT_EQ(missing.exitCode, 1u);
  // rfind(..., 0) == 0 means the error output starts with this text.
  EXPECT_EQ(missing.err.rfind("Error loading playlist: " + dir_.File("missing.zpl") + "\n", 0), 0u) << missing.err;
}

}  // namespace
}  // namespace kvl::test
