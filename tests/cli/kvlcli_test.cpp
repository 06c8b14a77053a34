// kvlcli as a user runs it: a process with its own INI naming the plug-in
// directories.
#include <gtest/gtest.h>

#include "tests/fakes/fake_format.h"
#include "tests/support/windows_test_support.h"

namespace kvl::test {
namespace {

// Each test gets its own temporary directory and INI, so plug-in sets of different tests never
// mix.
class KvlcliTest : public ::testing::Test {
 protected:
  // A plug-in directory holding `plugins` (test plug-ins; rawfile from dist).
  void UsePlugins(const std::vector<std::string>& plugins) {
    std::string dir = dir_.Subdir("Plugins");
    for (const auto& p : plugins) {
      // rawfile.dll comes from the distribution's Plugins directory, every other plug-in from the
      // test plug-in directory.
      CopyFiles(p == "rawfile.dll" ? DistDir() + "Plugins\\" : TestPluginDir(), dir, {p});
    }
    // Both plug-in directory keys point at the same directory, so audio and resource plug-ins load
    // from it.
    WriteFileText(ini_, "[PluginDirectories]\r\nAFPlugins=" + dir + "\r\nRFPlugins=" + dir + "\r\n");
  }
  ProcessResult Run(const std::string& args) {
    // Paths are quoted because the temporary directory may hold spaces.
    return RunProcess("\"" + DistDir() + "kvlcli.exe\" --ini \"" + ini_ + "\" " + args);
  }

  TempDir dir_;
  // Declared after dir_, so dir_ exists when this initializer runs.
  std::string ini_ = dir_.File("KVL.ini");
};

TEST_F(KvlcliTest, ProbeFailuresAreClearAndNonZero) {
  UsePlugins({"fake_audio.dll", "rawfile.dll"});
  std::string empty = dir_.File("empty.bin");
  WriteFileBytes(empty, {});
  std::string adir = dir_.Subdir("adir");
  adir.pop_back();  // a trailing backslash would escape the closing quote
  struct Case {
    std::string target;
    std::string message;
  } cases[] = {
      {dir_.File("missing.fak"), "Cannot open file: " + dir_.File("missing.fak") + "\nFile not found.\n"},
      {adir, "Cannot open file: " + adir + "\nIt is a directory.\n"},
      {empty, "No playable item found in " + empty + "\n"},
  };
  // Each failure must exit with 1, write its message to stderr and nothing to stdout.
  for (const auto& c : cases) {
    ProcessResult r = Run("probe \"" + c.target + "\"");
    EXPECT_EQ(r.exitCode, 1u) << c.target;
    EXPECT_EQ(r.err, c.message) << c.target;
    EXPECT_EQ(r.out, "") << c.target;
  }
}

TEST_F(KvlcliTest, EmptyPluginDirectory) {
  UsePlugins({});
  std::string file = dir_.File("a.fak");
  WriteFileBytes(file, fake::MakeAudioItem(8000, 1, 8, {1}));
  ProcessResult r = Run("probe \"" + file + "\"");
  EXPECT_EQ(r.exitCode, 1u);
  // With no plug-ins, each kind reports its absence before the probe fails.
  EXPECT_EQ(r.err, "No audio file plug-ins found.\nNo resource file plug-ins found.\nNo playable item found in " +
                       file + "\n");
  // Listing plug-ins when none load also fails, with empty output.
  ProcessResult p = Run("plugins");
  EXPECT_EQ(p.exitCode, 1u);
  EXPECT_EQ(p.out, "");
}

TEST_F(KvlcliTest, PluginsProbeAndDecode) {
  UsePlugins({"fake_audio.dll", "fake_resource.dll", "rawfile.dll"});
  ProcessResult plugins = Run("plugins");
  EXPECT_EQ(plugins.exitCode, 0u);
  // Each plug-in line holds the description, the version and the DLL name in capitals, separated
  // by tabs.
  EXPECT_NE(plugins.out.find("OWZ FAKE Audio File Plug-In\tv0.01\tFAKE_AUDIO.DLL\n"), std::string::npos);
  EXPECT_NE(plugins.out.find("OWZ Plain Resource File Plug-In\tv1.01\tRAWFILE.DLL\n"), std::string::npos);

  std::vector<uint8_t> pcm(3001, 0x55);
  auto item = fake::MakeAudioItem(1000, 1, 8, pcm);
  std::string archive = dir_.File("pack.fkr");
  // x.fak holds one byte and is not playable, so only y.fak is probed.
  WriteFileBytes(archive, fake::MakeArchive({{"x.fak", {0}}, {"y.fak", item}}));
  ProcessResult probe = Run("probe \"" + archive + "\"");
  EXPECT_EQ(probe.exitCode, 0u) << probe.err;
  // 3001 is the PCM length, one byte per sample at 8-bit mono.
  EXPECT_EQ(probe.out, "FAKE\tFAKERES\ty.fak\t0\t" + std::to_string(item.size()) + "\t3001\ty.fak\n");

  std::string out = dir_.File("y.wav");
  ProcessResult decode = Run("decode \"" + archive + "\" -o \"" + out + "\"");
  EXPECT_EQ(decode.exitCode, 0u) << decode.err;
  auto wav = ReadFileBytes(out);
  // A 46-byte header, the 3001 bytes of data, and one pad byte, as RIFF chunks of odd size are
  // padded to even.
  ASSERT_EQ(wav.size(), 46u + pcm.size() + 1);
  EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), wav.begin() + 46));

  // The archive holds one playable item, so --item 2 is refused.
  ProcessResult noItem = Run("decode \"" + archive + "\" -o \"" + out + "\" --item 2");
  EXPECT_EQ(noItem.exitCode, 1u);
  EXPECT_EQ(noItem.err, archive + " has 1 item(s); there is no item 2.\n");
}

TEST_F(KvlcliTest, UsageErrors) {
  UsePlugins({"rawfile.dll"});
  struct Case {
    std::string args;
    DWORD code;
    std::string errStart;
  } cases[] = {
      {"", 2, ""},
      {"frobnicate", 2, "Unknown command: frobnicate"},
      {"probe", 2, "Name one file."},
      {"decode a.fak", 2, "Name the output file with -o."},
      {"decode a.fak -o x.wav --item 0", 2, "--item takes a number from 1."},
      {"probe --bogus a", 2, "Unknown option: --bogus"},
  };
  for (const auto& c : cases) {
    ProcessResult r = Run(c.args);
    EXPECT_EQ(r.exitCode, c.code) << c.args;
    // rfind at 0 checks that stderr starts with the text; an empty start only checks the exit code
    // of 2.
    EXPECT_EQ(r.err.rfind(c.errStart, 0), 0u) << c.args << ": " << r.err;
  }
  ProcessResult help = Run("--help");
  EXPECT_EQ(help.exitCode, 0u);
  // Help exits with 0 and shows the usage line of each command.
  for (const char* command : {"plugins", "probe FILE", "decode FILE|LIST.zpl -o OUT.wav [--item N]"}) {
    EXPECT_NE(help.out.find(std::string("kvlcli ") + command), std::string::npos) << command;
  }
}

}  // namespace
}  // namespace kvl::test
