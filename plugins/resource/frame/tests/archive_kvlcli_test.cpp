// Archives of WAV items through kvlcli and the shipped plug-ins: probing,
// playlists of archive members, decoding, list-members and extract.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/support/windows_test_support.h"
#include "tools/testgen/archive_builder.h"
#include "tools/testgen/pcm_wave.h"

namespace kvl::test {
namespace {

using testgen::ArchiveKind;
using testgen::ArchiveMember;

// Builds a mono 16-bit 11025 Hz WAV holding 2 * frames PCM bytes that follow seed + 3i, wrapping
// mod 256, so waves built with different seeds differ byte for byte.
std::vector<uint8_t> Wave(uint8_t seed, size_t frames) {
  std::vector<uint8_t> pcm(frames * 2);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<uint8_t>(seed + i * 3);
  return testgen::MakePcmWave({1, 16, 11025, {}, {}, {}}, pcm);
}

class ArchiveKvlcli : public ::testing::Test {
 protected:
  // The INI points both plug-in directory keys at the distribution's Plugins folder and sets
  // AskSelect off and AddIndex on for each archive section, which is why the expected names carry
  // index prefixes.
  ArchiveKvlcli() {
    std::string plugins = DistDir() + "Plugins\\";
    std::string ini = "[PluginDirectories]\r\nAFPlugins=" + plugins + "\r\nRFPlugins=" + plugins + "\r\n";
    for (const char* type : {"WAD", "DSND", "CLU", "GRP"}) {
      ini += std::string("[OWZ ") + type + " Resource File Plug-In]\r\nAskSelect=off\r\nAddIndex=on\r\n";
    }
    WriteFileText(ini_, ini);
  }
  ProcessResult Run(const std::string& args) {
    // The executable path is quoted because the distribution directory may contain spaces.
    return RunProcess("\"" + DistDir() + "kvlcli.exe\" --ini \"" + ini_ + "\" " + args);
  }

  TempDir dir_;
  // Declared after dir_ because members are initialized in declaration order; swapped, File would
  // run on a TempDir not yet constructed.
  std::string ini_ = dir_.File("KVL.ini");
};

TEST_F(ArchiveKvlcli, WaveMembersAreFoundSavedInAPlaylistAndLoadedAgain) {
  std::vector<ArchiveMember> members = {
      {"INTRO.WAV", Wave(1, 300)}, {"NOTES.TXT", {'h', 'i'}}, {"OUTRO.WAV", Wave(7, 500)}};
  // GRP keeps full names, while WAD and DSND cut them to 8 characters (INTRO.WA) and DSND adds
  // .raw. PIG archives go to the DSND plug-in, so their type is DSND, and CLU names members by 8
  // hex digits of the index.
  struct Format {
    ArchiveKind kind;
    const char* type;
    const char* first;
    const char* second;
  } formats[] = {{ArchiveKind::Grp, "GRP", "0/INTRO.WAV", "2/OUTRO.WAV"},
                 {ArchiveKind::Wad, "WAD", "0/INTRO.WA", "2/OUTRO.WA"},
                 {ArchiveKind::Dsnd, "DSND", "0/INTRO.WA.raw", "2/OUTRO.WA.raw"},
                 {ArchiveKind::Pig, "DSND", "0/INTRO.WA.raw", "2/OUTRO.WA.raw"},
                 {ArchiveKind::Clu, "CLU", "00000000.CLUSFX", "00000002.CLUSFX"}};
  for (const Format& f : formats) {
    // Each type gets its own extension, so files written by earlier iterations are not reused.
    std::string archive = dir_.File(std::string("pack.") + f.type);
    WriteFileBytes(archive, testgen::BuildArchive(f.kind, members));
    std::string zpl = dir_.File("members.zpl");
    ProcessResult probe = Run("probe \"" + archive + "\" --save-playlist \"" + zpl + "\"");
    ASSERT_EQ(probe.exitCode, 0u) << f.type << probe.err;
    auto line = [&](const char* name, size_t size, const char* time) {
      // The title is the text after the first '/'; for a CLU name find gives npos, npos + 1 wraps
      // to 0, and the whole name stays.
      std::string title = std::string(name).substr(std::string(name).find('/') + 1);
      return std::string("WAV\t") + f.type + "\t" + name + "\t0\t" + std::to_string(size) + "\t" + time + "\t" +
             title + "\n";
    };
    // 300 and 500 frames at 11025 Hz: 27.2 and 45.4 ms.
    std::string expected = line(f.first, members[0].data.size(), "27") + line(f.second, members[2].data.size(), "45");
    if (f.kind == ArchiveKind::Clu) {
      // Cluster members are CLU sounds by their names, whatever they hold.
      expected = "CLUSFX\tCLU\t00000000.CLUSFX\t0\t644\t29\t00000000.CLUSFX\n"
                 "CLUSFX\tCLU\t00000001.CLUSFX\t0\t2\t0\t00000001.CLUSFX\n"
                 "CLUSFX\tCLU\t00000002.CLUSFX\t0\t1044\t47\t00000002.CLUSFX\n";
    }
    EXPECT_EQ(probe.out, expected) << f.type;
    // The saved playlist, listed again, must give the probe's lines unchanged.
    ProcessResult list = Run("list \"" + zpl + "\"");
    EXPECT_EQ(list.exitCode, 0u) << list.err;
    EXPECT_EQ(list.out, expected) << f.type;
  }
}

// list-members reads the sizes from the directory; they must be the sizes
// of the members as stored (what opening each gives), for every archive
// type, also for repeated names and empty members.
TEST_F(ArchiveKvlcli, ListedSizesAreTheSizesOfTheOpenedMembers) {
  std::vector<ArchiveMember> members = {{"A.VOC", std::vector<uint8_t>(3000, 1)}, {"B", {}}, {"A.VOC", {7, 7}},
                                        {"LONGNAME", std::vector<uint8_t>(70000, 2)}, {"E", {5}}};
  const ArchiveKind kinds[] = {ArchiveKind::Grp, ArchiveKind::Wad, ArchiveKind::Dsnd, ArchiveKind::Pig,
                               ArchiveKind::Clu};
  for (ArchiveKind kind : kinds) {
    // Every kind writes the same file name, so each iteration overwrites the previous archive.
    std::string archive = dir_.File("sizes.dat");
    WriteFileBytes(archive, testgen::BuildArchive(kind, members));
    ProcessResult list = Run("list-members \"" + archive + "\"");
    ASSERT_EQ(list.exitCode, 0u) << list.err;
    std::vector<size_t> listed;  // the last field of each line
    std::istringstream lines(list.out);
    // std::stoul throws on a line whose last field is not a number, which fails the test instead
    // of miscounting.
    for (std::string line; std::getline(lines, line);) listed.push_back(std::stoul(line.substr(line.rfind('\t') + 1)));
    ASSERT_EQ(listed.size(), members.size()) << list.out;
    for (size_t i = 0; i < members.size(); ++i) EXPECT_EQ(listed[i], members[i].data.size()) << i << list.out;
  }
}

TEST_F(ArchiveKvlcli, DecodesAMember) {
  std::vector<uint8_t> outro = Wave(7, 500);
  std::string archive = dir_.File("pack.grp");
  WriteFileBytes(archive, testgen::BuildArchive(ArchiveKind::Grp, {{"INTRO.WAV", Wave(1, 300)}, {"OUTRO.WAV", outro}}));
  std::string out = dir_.File("outro.wav");
  // With two members, --item 2 selects OUTRO.WAV, so items count from 1.
  ProcessResult decode = Run("decode \"" + archive + "\" -o \"" + out + "\" --item 2");
  ASSERT_EQ(decode.exitCode, 0u) << decode.err;
  // The decoded PCM (the data chunk closes both files) equals the member's.
  std::vector<uint8_t> decoded = ReadFileBytes(out);
  ASSERT_GE(decoded.size(), 1000u);
  // 500 mono 16-bit frames are 1000 PCM bytes, so the last 1000 bytes of each file are exactly its
  // sample data, whatever the headers hold.
  EXPECT_TRUE(std::equal(outro.end() - 1000, outro.end(), decoded.end() - 1000));
}

TEST_F(ArchiveKvlcli, ListMembersAndExtractStayInsideTheDirectory) {
  // Names with parent-directory steps, a slash, a device name, a repeated name and a name shaped
  // like an extracted file's name.
  std::vector<ArchiveMember> members = {
      {"..\\..\\EVIL", {1}}, {"A/B", {2, 2}}, {"CON", {3}}, {"SAME", {4}}, {"SAME", {5}}, {"1_SAME", {6}}};
  std::string archive = dir_.File("odd.grp");
  WriteFileBytes(archive, testgen::BuildArchive(ArchiveKind::Grp, members));
  ProcessResult list = Run("list-members \"" + archive + "\"");
  ASSERT_EQ(list.exitCode, 0u) << list.err;
  // Listing shows the stored names unchanged, with index prefixes, and sizes as the last field.
  EXPECT_EQ(list.out,
            "GRP\t0/..\\..\\EVIL\t1\nGRP\t1/A/B\t2\nGRP\t2/CON\t1\nGRP\t3/SAME\t1\nGRP\t4/SAME\t1\nGRP\t5/1_SAME\t1\n");

  std::string out = dir_.Subdir("out");
  ProcessResult extract = Run("extract \"" + archive + "\" -o \"" + out + "x\"");
  ASSERT_EQ(extract.exitCode, 0u) << extract.err;
  std::string dir = out + "x\\";
  // Extracted files are named index_name, with backslashes and slashes turned into underscores.
  const char* files[] = {"0_.._.._EVIL", "1_A_B", "2_CON", "3_SAME", "4_SAME", "5_1_SAME"};
  for (size_t i = 0; i < members.size(); ++i) {
    EXPECT_EQ(ReadFileBytes(dir + files[i]), members[i].data) << files[i];
  }
  EXPECT_FALSE(FileExists(dir_.File("EVIL")));

  // 3/SAME is asked for twice; the second copy is written under a name with a four-digit counter.
  ProcessResult named = Run("extract \"" + archive + "\" 3/SAME 4/SAME 3/SAME -o \"" + out + "y\"");
  ASSERT_EQ(named.exitCode, 0u) << named.err;
  EXPECT_EQ(ReadFileBytes(out + "y\\3_SAME"), members[3].data);
  EXPECT_EQ(ReadFileBytes(out + "y\\4_SAME"), members[4].data);
  EXPECT_EQ(ReadFileBytes(out + "y\\3_SAME0001"), members[3].data);  // numbered as convert numbers

  ProcessResult missing = Run("extract \"" + archive + "\" NOSUCH -o \"" + out + "z\"");
  // A name that matches no member fails the run with exit code 1 and an error on stderr naming the
  // archive and the member.
  EXPECT_EQ(missing.exitCode, 1u);
  EXPECT_EQ(missing.err, "Cannot open file: " + archive + " (NOSUCH)\nNo file with the specified name in the GRP.\n");
}

}  // namespace
}  // namespace kvl::test
