// kvlcli play: the same engine without a window, ending with the item.
#include <gtest/gtest.h>

#include "host/player/tests/player_test_support.h"

namespace kvl::player::test {
namespace {

// Each test gets a fresh temporary directory. It holds an INI file and a Plugins folder with the
// plain-file plug-in and the TESTPCM test plug-in, and the tests run kvlcli.exe against that INI.
class KvlcliPlayTest : public ::testing::Test {
 protected:
  kvl::test::ProcessResult Kvlcli(const std::string& args) {
    // The executable path and the INI path are quoted, so directories with spaces still pass as
    // single arguments.
    return kvl::test::RunProcess("\"" + kvl::test::DistDir() + "kvlcli.exe\" --ini \"" + ini +
                                 "\" " + args);
  }
  void SetUp() override {
    ini = dir.File("KVL.ini");
    std::string plugins = dir.Subdir("Plugins");
    kvl::test::CopyFiles(kvl::test::DistDir() + "Plugins\\", plugins, {"rawfile.dll"});
    kvl::test::CopyFiles(kvl::test::TestPluginDir(), plugins, {"test_pcm_plugin.dll"});
    // AFPlugins and RFPlugins both name the same folder, and [Playback] gets BufferSize=64.
    kvl::test::WriteFileText(ini, "[PluginDirectories]\nAFPlugins=" + plugins +
                                      "\nRFPlugins=" + plugins + "\n[Playback]\nBufferSize=64\n");
  }
  kvl::test::TempDir dir;
  std::string ini;
};

TEST_F(KvlcliPlayTest, PlaysTheItemThroughTheDeviceAndEnds) {
  // The sound played is read back from the capture file named by KVL_ALSA_CAPTURE. Without it the
  // test is skipped instead of failing.
  if (CapturePath().empty()) GTEST_SKIP() << "KVL_ALSA_CAPTURE is not set";
  PcmSpec wanted{22050, 2, 16};
  std::vector<uint8_t> pcm = TestPcm(wanted, 700);
  kvl::test::WriteFileBytes(dir.File("item.pcm"), TestPcmFile(wanted, pcm));
  kvl::test::ProcessResult result = Kvlcli("play \"" + dir.File("item.pcm") + "\"");
  EXPECT_EQ(result.exitCode, 0u) << result.err;
  // Silence around the captured sound is stripped before the bytes are compared with the PCM data
  // written to the item.
  EXPECT_EQ(WithoutSilence(ReadCapture(), wanted), pcm);
}

// play takes what decode takes: item N of a playlist file.
TEST_F(KvlcliPlayTest, PlaysAnItemOfAPlaylist) {
  if (CapturePath().empty()) GTEST_SKIP() << "KVL_ALSA_CAPTURE is not set";
  PcmSpec wanted{22050, 2, 16};
  std::vector<uint8_t> pcm = TestPcm(wanted, 500);
  kvl::test::WriteFileBytes(dir.File("item.pcm"), TestPcmFile(wanted, pcm));
  std::string list = dir.File("list.zpl");
  // The playlist is made by kvlcli's own probe command with --save-playlist, so this test also
  // relies on that command.
  kvl::test::ProcessResult saved = Kvlcli("probe \"" + dir.File("item.pcm") + "\" --save-playlist \"" + list + "\"");
  ASSERT_EQ(saved.exitCode, 0u) << saved.err;
  // Items are numbered from 1. Item 1 is the one PCM file, and item 2 does not exist, which gives
  // exit code 1 and the exact message checked below.
  kvl::test::ProcessResult result = Kvlcli("play \"" + list + "\" --item 1");
  EXPECT_EQ(result.exitCode, 0u) << result.err;
  EXPECT_EQ(WithoutSilence(ReadCapture(), wanted), pcm);
  result = Kvlcli("play \"" + list + "\" --item 2");
  EXPECT_EQ(result.exitCode, 1u);
  EXPECT_EQ(result.err, list + " has 1 item(s); there is no item 2.\n");
}

// This test needs no capture file, since only exit codes and error texts are checked.
TEST_F(KvlcliPlayTest, ReportsMissingItemsInItsOwnWords) {
  // A single PCM file counts as one item, so asking for item 2 fails as it does for a playlist.
  kvl::test::WriteFileBytes(dir.File("item.pcm"), TestPcmFile({}, TestPcm({}, 10)));
  kvl::test::ProcessResult result = Kvlcli("play \"" + dir.File("item.pcm") + "\" --item 2");
  EXPECT_EQ(result.exitCode, 1u);
  EXPECT_NE(result.err.find("there is no item 2."), std::string::npos) << result.err;
  // A plain text file is expected to give exit code 1 and the no-playable-item message.
  kvl::test::WriteFileText(dir.File("noise.bin"), "nothing to play");
  result = Kvlcli("play \"" + dir.File("noise.bin") + "\"");
  EXPECT_EQ(result.exitCode, 1u);
  EXPECT_NE(result.err.find("No playable item found in"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace kvl::player::test
