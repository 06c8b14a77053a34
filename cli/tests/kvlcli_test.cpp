// kvlcli as a user runs it: a process with its own INI naming the plug-in
// directories.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/fakes/fake_format.h"
#include "tests/support/windows_test_support.h"
#include "tools/testgen/archive_builder.h"

namespace kvl::test {
namespace {

// The temporary folder (TEMP and TMP) of the programs this process starts,
// for as long as the object lives.
class TemporaryFolderOfChildren {
 public:
  explicit TemporaryFolderOfChildren(const std::string& folder) : temp_(Get("TEMP")), tmp_(Get("TMP")) {
    SetEnvironmentVariableA("TEMP", folder.c_str());
    SetEnvironmentVariableA("TMP", folder.c_str());
  }
  ~TemporaryFolderOfChildren() {
    SetEnvironmentVariableA("TEMP", temp_.c_str());
    SetEnvironmentVariableA("TMP", tmp_.c_str());
  }
  TemporaryFolderOfChildren(const TemporaryFolderOfChildren&) = delete;
  TemporaryFolderOfChildren& operator=(const TemporaryFolderOfChildren&) = delete;

 private:
  static std::string Get(const char* name) {
    char value[MAX_PATH] = {};
    DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
    return n < sizeof value ? std::string(value, n) : std::string();
  }
  std::string temp_, tmp_;
};

// Whether the file holds the section (the profile functions read it).
bool HasSection(const std::string& file, const char* section) {
  char text[64] = {};
  return GetPrivateProfileSectionA(section, text, sizeof text, file.c_str()) != 0;
}

class KvlcliTest : public ::testing::Test {
 protected:
  // A plug-in directory holding `plugins` (test plug-ins; the shipped ones
  // from dist).
  void UsePlugins(const std::vector<std::string>& plugins) {
    const std::vector<std::string> shipped = {"rawfile.dll", "wavdec.dll", "grparc.dll",
                                              "wadarc.dll",  "dsndarc.dll", "cluarc.dll"};
    std::string dir = dir_.Subdir("Plugins");
    for (const auto& p : plugins) {
      bool isShipped = std::find(shipped.begin(), shipped.end(), p) != shipped.end();
      CopyFiles(isShipped ? DistDir() + "Plugins\\" : TestPluginDir(), dir, {p});
    }
    iniDirectories_ = "[PluginDirectories]\r\nAFPlugins=" + dir + "\r\nRFPlugins=" + dir + "\r\n";
    WriteFileText(ini_, iniDirectories_);
  }
  // The settings file: the plug-in directories and `sections` after them.
  void WriteSettings(const std::string& sections) { WriteFileText(ini_, iniDirectories_ + sections); }
  std::string CommandLine(const std::string& args) {
    return "\"" + DistDir() + "kvlcli.exe\" --ini \"" + ini_ + "\" " + args;
  }
  ProcessResult Run(const std::string& args) { return RunProcess(CommandLine(args)); }

  // cut.fkr: a fake archive whose members a.fak (500 bytes of 0x11) and
  // b.fak (3000 bytes of 0x22) are fake items; b.fak ends 1000 bytes early.
  static std::vector<uint8_t> CutArchiveMemberA() {
    return fake::MakeAudioItem(8000, 1, 8, std::vector<uint8_t>(500, 0x11));
  }
  std::string WriteCutArchive() {
    const std::vector<uint8_t> b = fake::MakeAudioItem(8000, 1, 8, std::vector<uint8_t>(3000, 0x22));
    std::vector<uint8_t> archive = fake::MakeArchive({{"a.fak", CutArchiveMemberA()}, {"b.fak", b}});
    archive.resize(archive.size() - 1000);
    std::string pack = dir_.File("cut.fkr");
    WriteFileBytes(pack, archive);
    return pack;
  }

  // pack.grp holding one fake item, with the GRP plug-in set to ask which
  // members to take (AskSelect on): a dialog unless kvlcli turns it off.
  std::string WriteAskingArchive() {
    UsePlugins({"fake_audio.dll", "grparc.dll", "rawfile.dll"});
    WriteSettings("[OWZ GRP Resource File Plug-In]\r\nAskSelect=on\r\n");
    std::string grp = dir_.File("pack.grp");
    WriteFileBytes(grp, testgen::BuildArchive(testgen::ArchiveKind::Grp,
                                              {{"A.FAK", fake::MakeAudioItem(8000, 1, 8, {1, 2, 3})}}));
    return grp;
  }

  TempDir dir_;
  std::string ini_ = dir_.File("KVL.ini");
  std::string iniDirectories_;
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
  EXPECT_NE(all.out.find("Converted 3, skipped 0, failed 1, damaged 0.\nFailed: " + sub +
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
  EXPECT_NE(scan.out.find("Converted 1, skipped 0, failed 0, damaged 0.\n"), std::string::npos) << scan.out;
  EXPECT_EQ(ReadFileBytes(out + "scan\\game.wav").size(), 46u + 1001 + 1);
}

// The 46-byte header of a PCM WAVE file the converter wrote, and its data.
std::vector<uint8_t> WavData(const std::string& path) {
  std::vector<uint8_t> wav = ReadFileBytes(path);
  if (wav.size() < 46) return {};
  uint32_t size = fake::GetLe(&wav[42], 4);
  return std::vector<uint8_t>(wav.begin() + 46, wav.begin() + 46 + std::min<size_t>(size, wav.size() - 46));
}

std::vector<uint8_t> PcmWaveFile(uint32_t rate, const std::vector<uint8_t>& pcm) {
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  fake::PutLe(out, 36 + static_cast<uint32_t>(pcm.size()), 4);
  for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<uint8_t>(c));
  fake::PutLe(out, 16, 4);
  fake::PutLe(out, 1, 2);
  fake::PutLe(out, 1, 2);
  fake::PutLe(out, rate, 4);
  fake::PutLe(out, rate, 4);
  fake::PutLe(out, 1, 2);
  fake::PutLe(out, 8, 2);
  for (char c : std::string("data")) out.push_back(static_cast<uint8_t>(c));
  fake::PutLe(out, static_cast<uint32_t>(pcm.size()), 4);
  out.insert(out.end(), pcm.begin(), pcm.end());
  return out;
}

// Converting a folder into itself with --overwrite: an output name that is
// the file of an item of the run gets a number instead, so every item's
// output holds that item's own audio and no input is replaced. A file that
// is no item is still replaced.
TEST_F(KvlcliTest, OverwriteInPlaceKeepsEveryInput) {
  UsePlugins({"fake_audio.dll", "wavdec.dll", "rawfile.dll"});
  std::string dir = dir_.Subdir("inplace");
  const std::vector<uint8_t> fakePcm(3000, 0x21), wavPcm(2000, 0x42), cPcm(1000, 0x63);
  const std::vector<uint8_t> bWav = PcmWaveFile(8000, wavPcm);
  WriteFileBytes(dir + "b.fak", fake::MakeAudioItem(8000, 1, 8, fakePcm));
  WriteFileBytes(dir + "b.wav", bWav);
  WriteFileBytes(dir + "c.fak", fake::MakeAudioItem(8000, 1, 8, cPcm));
  WriteFileText(dir + "c.wav", "not a sound: replaced");
  std::string target = dir.substr(0, dir.size() - 1);
  ProcessResult r = Run("convert \"" + target + "\" -o \"" + target + "\" --overwrite --quiet");
  EXPECT_EQ(r.exitCode, 0u) << r.out << r.err;
  EXPECT_NE(r.out.find("Converted 3, skipped 0, failed 0, damaged 0."), std::string::npos) << r.out;
  EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"b.fak", "b.wav", "b0001.wav", "b0002.wav", "c.fak", "c.wav"}));
  EXPECT_EQ(ReadFileBytes(dir + "b.wav"), bWav);
  std::vector<std::vector<uint8_t>> numbered = {WavData(dir + "b0001.wav"), WavData(dir + "b0002.wav")};
  std::sort(numbered.begin(), numbered.end());
  EXPECT_EQ(numbered, (std::vector<std::vector<uint8_t>>{fakePcm, wavPcm}));
  EXPECT_EQ(WavData(dir + "c.wav"), cPcm);
}

// extract writes through a temporary file: a member that cannot be read
// leaves the file of its name as it was, one that can is numbered next to
// an existing file (or replaces it with --overwrite), and -o creates the
// whole directory chain.
TEST_F(KvlcliTest, ExtractKeepsExistingFiles) {
  UsePlugins({"fake_audio.dll", "fake_resource.dll", "rawfile.dll"});
  const std::string pack = WriteCutArchive();
  const std::vector<uint8_t> a = CutArchiveMemberA();
  std::string out = dir_.Subdir("extracted");
  WriteFileText(out + "a.fak", "old a");
  WriteFileText(out + "b.fak", "old b");

  ProcessResult r = Run("extract \"" + pack + "\" -o \"" + out + ".\"");
  EXPECT_EQ(r.exitCode, 1u);
  EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"a.fak", "a0001.fak", "b.fak"}));
  EXPECT_EQ(ReadFileBytes(out + "a0001.fak"), a);
  EXPECT_EQ(ReadFileBytes(out + "a.fak"), std::vector<uint8_t>({'o', 'l', 'd', ' ', 'a'}));
  EXPECT_EQ(ReadFileBytes(out + "b.fak"), std::vector<uint8_t>({'o', 'l', 'd', ' ', 'b'}));
  EXPECT_EQ(r.out, "a.fak\t" + out + "a0001.fak\n");
  EXPECT_NE(r.err.find("Cannot read member b.fak of " + pack), std::string::npos) << r.err;

  ProcessResult over = Run("extract \"" + pack + "\" a.fak b.fak -o \"" + out + ".\" --overwrite");
  EXPECT_EQ(over.exitCode, 1u);
  EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"a.fak", "a0001.fak", "b.fak"}));
  EXPECT_EQ(ReadFileBytes(out + "a.fak"), a);
  EXPECT_EQ(ReadFileBytes(out + "b.fak"), std::vector<uint8_t>({'o', 'l', 'd', ' ', 'b'}));

  ProcessResult chain = Run("extract \"" + pack + "\" a.fak -o \"" + out + "x\\y\\z\"");
  EXPECT_EQ(chain.exitCode, 0u) << chain.err;
  EXPECT_EQ(ReadFileBytes(out + "x\\y\\z\\a.fak"), a);
}

// Names that differ only in letter case, beyond ASCII too, are one name to
// the file system: no member or item of a run replaces another, with
// --overwrite or without.
TEST_F(KvlcliTest, NamesEqualButForLetterCaseAreOneName) {
  UsePlugins({"fake_audio.dll", "fake_resource.dll", "grparc.dll", "rawfile.dll"});
  WriteSettings("[OWZ GRP Resource File Plug-In]\r\nAddIndex=off\r\n");
  const std::string upper = AnsiText(L"\u00c9T\u00c9"), lower = AnsiText(L"\u00e9t\u00e9");
  const std::vector<uint8_t> first(1000, 0x11), second(2000, 0x22);
  const std::string grp = dir_.File("summer.grp"), pack = dir_.File("summer.fkr");
  WriteFileBytes(grp, testgen::BuildArchive(testgen::ArchiveKind::Grp,
                                            {{upper + ".RAW", first}, {lower + ".RAW", second}}));
  WriteFileBytes(pack, fake::MakeArchive({{upper + ".fak", fake::MakeAudioItem(8000, 1, 8, first)},
                                          {lower + ".fak", fake::MakeAudioItem(8000, 1, 8, second)}}));
  const struct {
    std::string command;
    std::string out;
    std::vector<std::string> files;
  } cases[] = {
      {"extract \"" + grp + "\" --overwrite -o", dir_.Subdir("over"), {upper + ".RAW", lower + "0001.RAW"}},
      {"extract \"" + grp + "\" -o", dir_.Subdir("kept"), {upper + ".RAW", lower + "0001.RAW"}},
      {"convert \"" + pack + "\" --overwrite --quiet -o", dir_.Subdir("wav"), {upper + ".wav", lower + "0001.wav"}},
  };
  for (const auto& c : cases) {
    ProcessResult r = Run(c.command + " \"" + c.out + ".\"");
    EXPECT_EQ(r.exitCode, 0u) << c.command << r.out << r.err;
    ASSERT_EQ(FilesIn(c.out), c.files) << c.command;
    const bool wav = c.files[0].ends_with(".wav");
    EXPECT_EQ(wav ? WavData(c.out + c.files[0]) : ReadFileBytes(c.out + c.files[0]), first) << c.command;
    EXPECT_EQ(wav ? WavData(c.out + c.files[1]) : ReadFileBytes(c.out + c.files[1]), second) << c.command;
  }
}

// A member cut short converts as far as it goes, with a warning and a
// "damaged" count; info --json gives the missing bytes per item. A missing
// input counts as failed.
TEST_F(KvlcliTest, DamagedAndMissingInputsAreCounted) {
  UsePlugins({"fake_audio.dll", "fake_resource.dll", "rawfile.dll"});
  const std::string pack = WriteCutArchive();
  std::string missing = dir_.File("missing.fak");
  std::string out = dir_.Path() + "conv\\";

  ProcessResult r = Run("convert \"" + pack + "\" \"" + missing + "\" -o \"" + out + ".\" --quiet");
  EXPECT_EQ(r.exitCode, 1u);
  const std::string warning = pack + " item 2: the file ends 1000 bytes before the item does";
  EXPECT_NE(r.err.find(warning + "\n"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("Converted 2, skipped 0, failed 1, damaged 1.\nFailed: " + missing + ": Cannot open file: " +
                       missing + " File not found.\nDamaged: " + warning + "\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(WavData(out + "b.wav"), std::vector<uint8_t>(2000, 0x22));

  ProcessResult info = Run("info --json \"" + pack + "\"");
  EXPECT_EQ(info.exitCode, 0u) << info.err;
  size_t first = info.out.find("\"missing_bytes\": 0,");
  size_t second = info.out.find("\"missing_bytes\": 1000,");
  EXPECT_TRUE(first != std::string::npos && second != std::string::npos && first < second) << info.out;
}

// A target directory too long for the system's temporary names still
// takes the converted file.
TEST_F(KvlcliTest, ConvertsIntoALongDirectory) {
  UsePlugins({"fake_audio.dll", "rawfile.dll"});
  std::string item = dir_.File("a.fak");
  WriteFileBytes(item, fake::MakeAudioItem(8000, 1, 8, std::vector<uint8_t>(100, 0x31)));
  std::string target = dir_.Path();
  while (target.size() + 20 < 240) target += "long_directory_name\\";
  target += std::string(247 - target.size(), 'd');
  ProcessResult r = Run("convert \"" + item + "\" -o \"" + target + "\" --quiet");
  EXPECT_EQ(r.exitCode, 0u) << r.out << r.err;
  EXPECT_EQ(WavData(target + "\\a.wav"), std::vector<uint8_t>(100, 0x31));
  EXPECT_EQ(FilesIn(target + "\\"), std::vector<std::string>{"a.wav"});
}

// list-members of the archive types built on the archive frame reads the
// directory as it goes. Each line must be what the plug-in's own list gives
// (with --ask, here with AskSelect off, kvlcli takes that list), and for GRP
// what the naming asks: with AddIndex on every name has the hexadecimal
// index; off, a name seen before or holding a slash takes it, the first of
// each name stays bare. A header claiming more entries than the file holds
// lists those that fit; a count of 0, or no member that can be opened, is
// no archive to that plug-in. Other archive plug-ins are asked as before;
// a name filling the whole entry field is read within the field.
TEST_F(KvlcliTest, ListMembersNamesAsTheArchivePluginDoes) {
  UsePlugins({"fake_resource.dll", "grparc.dll", "wadarc.dll", "dsndarc.dll", "cluarc.dll", "rawfile.dll",
              "wavdec.dll"});
  auto settings = [&](const char* addIndex) {
    std::string ini;
    for (const char* type : {"GRP", "WAD", "DSND", "CLU"}) {
      ini += std::string("[OWZ ") + type + " Resource File Plug-In]\r\nAskSelect=off\r\nAddIndex=" + addIndex +
             "\r\n";
    }
    WriteSettings(ini);
  };
  auto bytes = [](size_t n) { return std::vector<uint8_t>(n, 0x5A); };
  struct Member {
    const char* stored;
    size_t size;
    const char* indexed;  // listed with AddIndex on
    const char* bare;     // and off
  } grp[] = {{"A.VOC", 3000, "0/A.VOC", "A.VOC"},
             {"B", 0, "1/B", "B"},
             {"A.VOC", 2, "2/A.VOC", "2/A.VOC"},
             {"X/Y", 1, "3/X/Y", "3/X/Y"},
             {"", 1, "4/", ""},
             {"LONGNAME.WAV", 70000, "5/LONGNAME.WAV", "LONGNAME.WAV"},
             {"C", 1, "6/C", "C"},
             {"D", 1, "7/D", "D"},
             {"E", 1, "8/E", "E"},
             {"F", 1, "9/F", "F"},
             {"G", 1, "A/G", "G"},
             {"B", 4, "B/B", "B/B"}};
  std::vector<testgen::ArchiveMember> members;
  std::string indexedLines, bareLines;
  for (const Member& m : grp) {
    members.push_back({m.stored, bytes(m.size)});
    indexedLines += std::string("GRP\t") + m.indexed + "\t" + std::to_string(m.size) + "\n";
    bareLines += std::string("GRP\t") + m.bare + "\t" + std::to_string(m.size) + "\n";
  }
  std::string grpPath = dir_.File("pack.grp");
  WriteFileBytes(grpPath, testgen::BuildArchive(testgen::ArchiveKind::Grp, members));
  // 'Quillowmarsh', 1000 entries claimed, room for four empty ones.
  std::vector<uint8_t> claims(16 + 64, 0);
  std::copy_n("Quillowmarsh", 12, claims.begin());
  testgen::PutLe32(claims, 12, 1000);
  std::string claimsPath = dir_.File("claims.grp");
  WriteFileBytes(claimsPath, claims);
  // A DSND file whose one sound would start past 4 GB: nothing to list.
  std::vector<uint8_t> beyond = testgen::BuildArchive(testgen::ArchiveKind::Dsnd, {{"FAR", bytes(3)}});
  testgen::PutLe32(beyond, 12 + 16, 0xFFFFFFF0u);
  std::string farPath = dir_.File("far.dsn");
  WriteFileBytes(farPath, beyond);
  std::string emptyPath = dir_.File("empty.grp");
  std::vector<uint8_t> empty(claims.begin(), claims.begin() + 16);
  testgen::PutLe32(empty, 12, 0);
  WriteFileBytes(emptyPath, empty);
  std::string fakePath = dir_.File("pack.fkr");
  WriteFileBytes(fakePath, fake::MakeArchive({{"FULL.fak", bytes(10)}, {"b.fak", bytes(3)}}));
  std::string fakeLines = "FAKERES\t" + fake::FullName("FULL.fak") + "\t10\nFAKERES\tb.fak\t3\n";

  for (const char* addIndex : {"on", "off"}) {
    settings(addIndex);
    bool on = std::string(addIndex) == "on";
    struct Case {
      std::string path;
      DWORD code;
      std::string out;
    } cases[] = {
        {grpPath, 0, on ? indexedLines : bareLines},
        {claimsPath, 0, std::string(on ? "GRP\t0/\t0\n" : "GRP\t\t0\n") + "GRP\t1/\t0\nGRP\t2/\t0\nGRP\t3/\t0\n"},
        {farPath, 1, ""},
        {emptyPath, 1, ""},
        {fakePath, 0, fakeLines},
    };
    for (const Case& c : cases) {
      ProcessResult streamed = Run("list-members \"" + c.path + "\"");
      ProcessResult own = Run("--ask list-members \"" + c.path + "\"");
      EXPECT_EQ(streamed.exitCode, c.code) << c.path << addIndex << streamed.err;
      EXPECT_EQ(streamed.out, c.out) << c.path << addIndex;
      EXPECT_EQ(own.exitCode, c.code) << c.path << addIndex << own.err;
      EXPECT_EQ(own.out, c.out) << c.path << addIndex;
      if (c.code != 0) {
        EXPECT_EQ(streamed.err, "No archive plug-in lists members of " + c.path + "\n");
      }
    }
    for (testgen::ArchiveKind kind : {testgen::ArchiveKind::Wad, testgen::ArchiveKind::Dsnd,
                                      testgen::ArchiveKind::Pig, testgen::ArchiveKind::Clu}) {
      std::string path = dir_.File("pack.dat");
      WriteFileBytes(path, testgen::BuildArchive(kind, members));
      ProcessResult streamed = Run("list-members \"" + path + "\"");
      ProcessResult own = Run("--ask list-members \"" + path + "\"");
      EXPECT_EQ(streamed.exitCode, 0u) << streamed.err;
      EXPECT_EQ(std::count(streamed.out.begin(), streamed.out.end(), '\n'), std::size(grp)) << streamed.out;
      EXPECT_EQ(streamed.out, own.out) << addIndex;
    }
  }
}

// kvlcli gives the plug-ins a throw-away copy of the settings file: what
// they store at exit and the AskSelect it turns off never reach the user's
// file, nor WIN.INI, and the copy is gone when the run ends.
TEST_F(KvlcliTest, ThePluginsSettingsStayInTheCopy) {
  std::string grp = WriteAskingArchive();
  const std::vector<uint8_t> settings = ReadFileBytes(ini_);
  WritePrivateProfileStringA("FakeCalls", nullptr, nullptr, "win.ini");
  std::string temp = dir_.Subdir("temp");
  TemporaryFolderOfChildren children(temp);

  ProcessResult r = RunProcessWithin(CommandLine("probe \"" + grp + "\""), kWaitLimitMs);
  EXPECT_EQ(r.exitCode, 0u) << r.err;
  EXPECT_NE(r.out.find("FAKE\tGRP\t"), std::string::npos) << r.out;
  EXPECT_EQ(ReadFileBytes(ini_), settings);
  EXPECT_FALSE(HasSection("win.ini", "FakeCalls"));
  EXPECT_EQ(FilesIn(temp), std::vector<std::string>{});
}

// Without a temporary folder to hold the copy, or when the settings file
// cannot be copied, kvlcli says so and stops before any plug-in is loaded:
// no selection dialog, no settings written.
TEST_F(KvlcliTest, NoSettingsCopyNoRun) {
  std::string grp = WriteAskingArchive();
  const std::vector<uint8_t> settings = ReadFileBytes(ini_);
  std::string plainFile = dir_.File("not_a_folder");
  WriteFileText(plainFile, "a file where the temporary folder should be");
  std::string temp = dir_.Subdir("temp");
  struct Case {
    std::string name;
    std::string temp;
    bool settingsLocked;
  } cases[] = {{"temporary folder is a file", plainFile, false}, {"settings file locked", temp, true}};
  for (const Case& c : cases) {
    TemporaryFolderOfChildren children(c.temp);
    HANDLE lock = c.settingsLocked ? CreateFileA(ini_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)
                                   : INVALID_HANDLE_VALUE;
    ProcessResult r = RunProcessWithin(CommandLine("probe \"" + grp + "\""), kWaitLimitMs);
    if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
    EXPECT_EQ(r.exitCode, 1u) << c.name << ": " << r.err;
    EXPECT_EQ(r.err.rfind("Cannot make a temporary copy of the settings file " + ini_ + " in the folder ", 0), 0u)
        << c.name << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_EQ(ReadFileBytes(ini_), settings) << c.name;
    EXPECT_EQ(FilesIn(temp), std::vector<std::string>{}) << c.name;
  }
}

// Every run that fails says why on standard error, including the ones
// whose only other trace is on standard output.
TEST_F(KvlcliTest, EveryFailureSaysWhy) {
  UsePlugins({"fake_audio.dll", "rawfile.dll"});
  std::string noise = dir_.File("noise.bin");
  WriteFileText(noise, "nothing to hear");
  struct Case {
    std::string args;
    DWORD code;
    std::string errStart;
  } cases[] = {
      {"", 2, "Name a command.\n"},
      {"scan \"" + noise + "\"", 1, "No playable item found by scanning.\n"},
  };
  for (const Case& c : cases) {
    ProcessResult r = Run(c.args);
    EXPECT_EQ(r.exitCode, c.code) << c.args;
    EXPECT_EQ(r.err.rfind(c.errStart, 0), 0u) << c.args << ": " << r.err;
  }
  ProcessResult noKey = RunProcess("\"" + DistDir() + "kvlcli.exe\" --ini");
  EXPECT_EQ(noKey.exitCode, 2u);
  EXPECT_EQ(noKey.err, "Option --ini needs a value.\n");
  // Lines that cannot be delivered make the run fail.
  std::string item = dir_.File("a.fak");
  WriteFileBytes(item, fake::MakeAudioItem(8000, 1, 8, {1, 2, 3}));
  ProcessResult closed = RunWithClosedOutput(CommandLine("probe \"" + item + "\""));
  EXPECT_EQ(closed.exitCode, 1u);
  EXPECT_EQ(closed.err, "Cannot write to standard output.\n");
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
