// kvlcli as a user runs it: a process with its own INI naming the plug-in
// directories.
#include <gtest/gtest.h>

#include "tests/fakes/fake_format.h"
#include "tests/support/windows_test_support.h"

namespace kvl::test {
namespace {

class KvlcliTest : public ::testing::Test {
 protected:
  // A plug-in directory holding `plugins` (test plug-ins; rawfile from dist).
  void UsePlugins(const std::vector<std::string>& plugins) {
    std::string dir = dir_.Subdir("Plugins");
    for (const auto& p : plugins) {
      CopyFiles(p == "rawfile.dll" ? DistDir() + "Plugins\\" : TestPluginDir(), dir, {p});
    }
    WriteFileText(ini_, "[PluginDirectories]\r\nAFPlugins=" + dir + "\r\nRFPlugins=" + dir + "\r\n");
  }
  ProcessResult Run(const std::string& args) {
    return RunProcess("\"" + DistDir() + "kvlcli.exe\" --ini \"" + ini_ + "\" " + args);
  }

  TempDir dir_;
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
  EXPECT_EQ(r.err, "No audio file plug-ins found.\nNo resource file plug-ins found.\nNo playable item found in " +
                       file + "\n");
  ProcessResult p = Run("plugins");
  EXPECT_EQ(p.exitCode, 1u);
  EXPECT_EQ(p.out, "");
}

TEST_F(KvlcliTest, PluginsProbeAndDecode) {
  UsePlugins({"fake_audio.dll", "fake_resource.dll", "rawfile.dll"});
  ProcessResult plugins = Run("plugins");
  EXPECT_EQ(plugins.exitCode, 0u);
  EXPECT_NE(plugins.out.find("OWZ FAKE Audio File Plug-In\tv0.01\tFAKE_AUDIO.DLL\n"), std::string::npos);
  EXPECT_NE(plugins.out.find("OWZ Plain Resource File Plug-In\tv1.01\tRAWFILE.DLL\n"), std::string::npos);

  std::vector<uint8_t> pcm(3001, 0x55);
  auto item = fake::MakeAudioItem(1000, 1, 8, pcm);
  std::string archive = dir_.File("pack.fkr");
  WriteFileBytes(archive, fake::MakeArchive({{"x.fak", {0}}, {"y.fak", item}}));
  ProcessResult probe = Run("probe \"" + archive + "\"");
  EXPECT_EQ(probe.exitCode, 0u) << probe.err;
  EXPECT_EQ(probe.out, "FAKE\tFAKERES\ty.fak\t0\t" + std::to_string(item.size()) + "\t3001\ty.fak\n");

  std::string out = dir_.File("y.wav");
  ProcessResult decode = Run("decode \"" + archive + "\" -o \"" + out + "\"");
  EXPECT_EQ(decode.exitCode, 0u) << decode.err;
  auto wav = ReadFileBytes(out);
  ASSERT_EQ(wav.size(), 46u + pcm.size() + 1);
  EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), wav.begin() + 46));

  ProcessResult noItem = Run("decode \"" + archive + "\" -o \"" + out + "\" --item 2");
  EXPECT_EQ(noItem.exitCode, 1u);
  EXPECT_EQ(noItem.err, archive + " has 1 item(s); there is no item 2.\n");
}

// A plug-in reporting bits 0 must not produce a WAVE file with block align 0.
TEST_F(KvlcliTest, DecodeRefusesAFormatThatCannotBeWritten) {
  UsePlugins({"fake_audio.dll", "rawfile.dll"});
  std::string item = dir_.File("zero.fak");
  WriteFileBytes(item, fake::MakeAudioItem(8000, 1, 0, std::vector<uint8_t>(100, 1)));
  std::string out = dir_.File("zero.wav");
  ProcessResult decode = Run("decode \"" + item + "\" -o \"" + out + "\"");
  EXPECT_EQ(decode.exitCode, 1u);
  EXPECT_NE(decode.err.find("Cannot initialize playback for this FAKE\nThe plug-in reports a PCM format that "
                            "cannot be played: 8000 Hz, 1 channel(s), 0 bits per sample."),
            std::string::npos)
      << decode.err;
  EXPECT_EQ(GetFileAttributesA(out.c_str()), INVALID_FILE_ATTRIBUTES);
}

// Every file is reported, in order; a file without items and an item that
// cannot be opened are errors in the document and in the exit code.
TEST_F(KvlcliTest, InfoJsonReportsEveryFileAndEachFailure) {
  UsePlugins({"fake_audio.dll", "fake_resource.dll", "rawfile.dll"});
  auto good = fake::MakeAudioItem(8000, 2, 8, std::vector<uint8_t>(1000, 1));
  WriteFileBytes(dir_.File("pack.fkr"), fake::MakeArchive({{"y.fak", good}}));
  WriteFileBytes(dir_.File("zero.fak"), fake::MakeAudioItem(8000, 1, 0, std::vector<uint8_t>(100, 1)));
  WriteFileText(dir_.File("notes.txt"), "nothing to hear");
  ProcessResult r = Run("info --json \"" + dir_.File("pack.fkr") + "\" \"" + dir_.File("notes.txt") + "\" \"" +
                        dir_.File("zero.fak") + "\"");
  EXPECT_EQ(r.exitCode, 1u);
  const std::string& out = r.out;
  size_t pack = out.find("\"member\": \"y.fak\"");
  size_t notes = out.find("\"error\": \"No playable item found in ");
  size_t zero = out.find("\"error\": \"Cannot initialize playback for this FAKE The plug-in reports a PCM format");
  EXPECT_TRUE(pack != std::string::npos && notes != std::string::npos && zero != std::string::npos) << out;
  EXPECT_TRUE(pack < notes && notes < zero) << out;
  EXPECT_NE(out.find("\"format\": {\n            \"rate\": 8000,\n            \"channels\": 2,\n            \"bits\": 8\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\"time_ms\": 63,"), std::string::npos) << out;  // 500 frames at 8000 Hz
  EXPECT_NE(out.find("\"format\": null,\n          \"error\""), std::string::npos) << out;
  EXPECT_NE(r.err.find("No playable item found in " + dir_.File("notes.txt")), std::string::npos) << r.err;
}

TEST_F(KvlcliTest, ConvertsATreeAndSumsUp) {
  UsePlugins({"fake_audio.dll", "fake_resource.dll", "rawfile.dll"});
  std::string tree = dir_.Subdir("tree");
  std::string sub = dir_.Subdir("tree\\sub");
  auto y = fake::MakeAudioItem(8000, 1, 8, std::vector<uint8_t>(1001, 0x21));
  auto z = fake::MakeAudioItem(8000, 1, 8, std::vector<uint8_t>(70000, 0x42));
  WriteFileBytes(tree + "a.fak", fake::MakeAudioItem(8000, 1, 8, {1, 2, 3, 4}));
  WriteFileBytes(sub + "pack.fkr", fake::MakeArchive({{"y.fak", y}, {"z.fak", z}}));
  WriteFileBytes(sub + "bad.fak", fake::MakeAudioItem(8000, 1, 8, std::vector<uint8_t>(150000, 7),
                                                      fake::kDecodeFailMidway));
  WriteFileText(tree + "notes.txt", "nothing to hear");
  std::string out = dir_.Path() + "out\\";

  ProcessResult all = Run("convert \"" + tree + ".\" -o \"" + out + ".\"");
  EXPECT_EQ(all.exitCode, 1u);
  EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"a.wav", "y.wav", "z.wav"}));
  EXPECT_NE(all.out.find(out + "y.wav\n"), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("Converted 3, skipped 0, failed 1.\nFailed: " + sub +
                         "bad.fak: Failure decoding FAKE data. Fake plug-in cannot open this item.\n"),
            std::string::npos)
      << all.out;
  EXPECT_EQ(ReadFileBytes(out + "z.wav").size(), 46u + 70000);

  // One item under a template name; raw items numbered after their resource file.
  ProcessResult one = Run("convert \"" + sub + "pack.fkr\" --item 2 -o \"" + out + "one\\track.wav\" --quiet");
  EXPECT_EQ(one.exitCode, 0u) << one.err;
  EXPECT_EQ(ReadFileBytes(out + "one\\track.wav").size(), 46u + 70000);
  ProcessResult raw = Run("convert \"" + sub + "pack.fkr\" --raw -o \"" + out + "raw\\<RFTitle>\"");
  EXPECT_EQ(raw.exitCode, 0u) << raw.err;
  EXPECT_EQ(ReadFileBytes(out + "raw\\pack0001.fak"), y);
  EXPECT_EQ(ReadFileBytes(out + "raw\\pack0002.fak"), z);

  // Scanning a data file and converting what it finds, in one run.
  std::vector<uint8_t> data(3000, 0x33);
  data.insert(data.end(), y.begin(), y.end());
  WriteFileBytes(tree + "game.dat", data);
  ProcessResult scan = Run("scan \"" + tree + "game.dat\" --convert \"" + out + "scan\"");
  EXPECT_EQ(scan.exitCode, 0u) << scan.err;
  EXPECT_NE(scan.out.find("Converted 1, skipped 0, failed 0.\n"), std::string::npos) << scan.out;
  EXPECT_EQ(ReadFileBytes(out + "scan\\game.wav").size(), 46u + 1001 + 1);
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
      {"info", 2, "Name at least one file."},
      {"info a.fak --bogus", 2, "Unknown option: --bogus"},
      {"probe --bogus a", 2, "Unknown option: --bogus"},
      {"convert", 2, "Name at least one input."},
      {"convert a --tag bogus", 2, "No installed codec offers the wave format bogus."},
      {"convert a --raw --tag 1", 2, "--tag does not go with --raw."},
      {"convert a --item 1 --all", 2, "--item and --all do not go together."},
  };
  for (const auto& c : cases) {
    ProcessResult r = Run(c.args);
    EXPECT_EQ(r.exitCode, c.code) << c.args;
    EXPECT_EQ(r.err.rfind(c.errStart, 0), 0u) << c.args << ": " << r.err;
  }
  ProcessResult help = Run("--help");
  EXPECT_EQ(help.exitCode, 0u);
  for (const char* command :
       {"plugins", "probe FILE", "decode FILE|LIST.zpl -o OUT.wav|- [--item N]", "info FILE... [--json]"}) {
    EXPECT_NE(help.out.find(std::string("kvlcli ") + command), std::string::npos) << command;
  }
}

}  // namespace
}  // namespace kvl::test
