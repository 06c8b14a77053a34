// KVL from start-up to idle and back: the test build's --quit-at-idle ends
// the program as soon as the start-up sequence is done, through the normal
// close. The release program ignores its command line.
#include <gtest/gtest.h>

#include <map>

#include "tests/support/windows_test_support.h"

namespace {

using kvl::test::TempDir;

class KvlProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Run as KVL.exe from the temporary folder, the test build reads and writes KVL.ini there and
    // finds its plug-ins in Plugins.
    CopyFileA((kvl::test::TestProgramDir() + "KVL_test.exe").c_str(), dir.File("KVL.exe").c_str(), FALSE);
    std::string plugins = dir.Subdir("Plugins");
    kvl::test::CopyFiles(kvl::test::DistDir() + "Plugins\\", plugins, {"rawfile.dll"});
    kvl::test::CopyFiles(kvl::test::TestPluginDir(), plugins, {"test_pcm_plugin.dll"});
  }
  kvl::test::ProcessResult RunToIdle(const std::string& switches = "") {
    // The program exits by itself once start-up is done, so the process result carries its exit
    // code.
    return kvl::test::RunProcess("\"" + dir.File("KVL.exe") + "\" --quit-at-idle" + switches);
  }
  std::string Key(const char* section, const char* key) {
    char text[260] = {};
    // The <missing> default tells a key that was never written apart from one written empty, such
    // as LastPlaylist.
    GetPrivateProfileStringA(section, key, "<missing>", text, sizeof text, dir.File("KVL.ini").c_str());
    return text;
  }
  TempDir dir;
};

TEST_F(KvlProgramTest, StartsWithoutAnIniAndWritesEverySettingAtTheEnd) {
  kvl::test::ProcessResult result = RunToIdle();
  EXPECT_EQ(result.exitCode, 0u);
  // With no INI to read, every key holds its default as written at the end; the plug-in folder is
  // written in full, under the program's folder.
  const std::map<std::pair<std::string, std::string>, std::string> expected = {
      {{"Playback", "WaveDeviceID"}, "-1"},    {{"Playback", "BufferSize"}, "256"},
      {{"Playlist", "Repeat"}, "all"},          {{"Playlist", "Shuffle"}, "off"},
      {{"Playlist", "DropSupport"}, "ask"},     {{"Playlist", "LastPlaylist"}, ""},
      {{"Playlist", "LastNode"}, "-1"},         {{"PlayerWindow", "AlwaysOnTop"}, "off"},
      {{"PlayerWindow", "TimeMode"}, "elapsed"}, {{"Priority", "PriorityClass"}, "32"},
      {{"Saving", "DefTemplateDir"}, ".\\Saved\\"},
      {{"PluginDirectories", "AFPlugins"}, dir.Path() + "Plugins\\"},
  };
  for (const auto& [key, value] : expected) {
    EXPECT_EQ(Key(key.first.c_str(), key.second.c_str()), value) << key.first << "/" << key.second;
  }
  EXPECT_NE(Key("PlayerWindow", "PosX"), "<missing>");  // centred, inside the work area
}

TEST_F(KvlProgramTest, RewritesValuesByTheReadingRules) {
  // Values in forms other than the program's own (other case, no dot, a position off screen) show,
  // in what is written back, how each was read.
  kvl::test::WriteFileText(dir.File("KVL.ini"),
                           "[Playlist]\nRepeat=All\nShuffle=no\nPlayNext=OFF\nCDDrive=5\n"
                           "[PlayerWindow]\nPosX=99999\nPosY=10\nTimeMode=Remaining\n"
                           "[Saving]\nDefTemplateFileExt=wav\n");
  kvl::test::ProcessResult result = RunToIdle();
  EXPECT_EQ(result.exitCode, 0u);
  EXPECT_EQ(Key("Playlist", "Repeat"), "all");
  EXPECT_EQ(Key("Playlist", "Shuffle"), "on");
  EXPECT_EQ(Key("Playlist", "PlayNext"), "off");
  EXPECT_EQ(Key("Playlist", "CDDrive"), "0");  // Wine's prefix has no CD drive
  EXPECT_EQ(Key("PlayerWindow", "TimeMode"), "remaining");
  EXPECT_EQ(Key("Saving", "DefTemplateFileExt"), ".wav");
  // The window was centred and its new position is inside the work area.
  EXPECT_NE(Key("PlayerWindow", "PosX"), "99999");
}

TEST_F(KvlProgramTest, SavesAPictureOfTheIdleWindow) {
  // The picture goes beside the build output, or under Wine's Z: drive when KVL_BUILD names the
  // build folder.
  std::string shot = kvl::test::DistDir() + "..\\..\\build\\kvl_idle_window.bmp";
  char build[MAX_PATH] = {};
  if (GetEnvironmentVariableA("KVL_BUILD", build, MAX_PATH) > 0) {
    shot = "Z:" + std::string(build) + "/kvl_idle_window.bmp";
  }
  kvl::test::ProcessResult result = RunToIdle(" --idle-picture \"" + shot + "\"");
  EXPECT_EQ(result.exitCode, 0u);
  std::vector<uint8_t> bmp = kvl::test::ReadFileBytes(shot);
  // A BMP's file and info headers take 54 bytes, so a larger file has pixels after them; it starts
  // with the BM signature.
  ASSERT_GT(bmp.size(), 54u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
}

}  // namespace
