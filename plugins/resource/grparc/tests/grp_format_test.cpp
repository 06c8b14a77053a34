/*
 * Tests the GRP format description through the archive frame: listing with and without index
 * prefixes, name lookup, header checks, member starts that pass 4 GB, counts beyond the file, and
 * agreement between the kept member index and the walk over the directory. Every archive is built
 * in memory by the test generator and read back through the shared test helpers.
 */
#include <gtest/gtest.h>

#include <random>

#include "plugins/resource/frame/member_index.h"
#include "plugins/resource/frame/tests/archive_test_support.h"
#include "plugins/resource/grparc/grp_format.h"
#include "tools/testgen/archive_builder.h"

namespace kvl::archive::test {
namespace {

using testgen::ArchiveKind;
using testgen::ArchiveMember;
using testgen::BuildArchive;

// A name that fills all 12 characters of the field, an empty member and a repeated name, so
// exact-width names, zero sizes and the index prefix rule are all exercised.
const std::vector<ArchiveMember> kFiles = {{"GAME.CON", {1, 2, 3}},
                                           {"TWELVECHARS1", {4}},
                                           {"E1L1.MAP", {}},
                                           {"MUSIC.VOC", {5, 6}},
                                           {"MUSIC.VOC", {7}}};

// Built anew on each call, so a test that edits its copy leaves the others untouched.
std::vector<uint8_t> Grp() { return BuildArchive(ArchiveKind::Grp, kFiles); }

TEST(GrpFormat, MembersFollowTheDirectoryBackToBack) {
  // With the index setting on, every listed name carries its entry's number and a slash.
  std::vector<Listed> listed = ListArchive(Grp(), kGrpFormat, true);
  EXPECT_EQ(Names(listed), (std::vector<std::string>{"0/GAME.CON", "1/TWELVECHARS1", "2/E1L1.MAP", "3/MUSIC.VOC",
                                                     "4/MUSIC.VOC"}));
  // The data begins after the 16-byte header and five 16-byte entries: 16 x 6 = 96.
  uint64_t at = 16 * (kFiles.size() + 1);
  for (size_t i = 0; i < kFiles.size(); ++i) {
    EXPECT_EQ(listed[i].member.start, at);
    EXPECT_EQ(MemberBytes(Grp(), listed[i].member), kFiles[i].data);
    at += kFiles[i].data.size();
  }
  // Without the setting, only the second MUSIC.VOC keeps a prefix, since its bare name would open
  // entry 3.
  EXPECT_EQ(Names(ListArchive(Grp(), kGrpFormat, false)),
            (std::vector<std::string>{"GAME.CON", "TWELVECHARS1", "E1L1.MAP", "MUSIC.VOC", "4/MUSIC.VOC"}));
}

TEST(GrpFormat, NameLookup) {
  struct Case {
    const char* name;
    bool found;
    uint32_t index;
  } cases[] = {{"3/MUSIC.VOC", true, 3},   {"4/MUSIC.VOC", true, 4},  {"2/MUSIC.VOC", false, 0},
               {"MUSIC.VOC", true, 3},     {"music.voc", false, 0},   {"TWELVECHARS1", true, 1},
               {"TWELVECHARS123", true, 1}, {"5/GAME.CON", false, 0}, {"E1L1.MAP", true, 2}};
  // The prefix must name the entry that holds the name ("2/MUSIC.VOC" fails, entry 2 is E1L1.MAP),
  // names compare with case, and "TWELVECHARS123" finds entry 1 because only the 12 characters of
  // the field are compared.
  for (const Case& c : cases) {
    Lookup lookup = Find(Grp(), kGrpFormat, c.name);
    ASSERT_TRUE(lookup.detected);
    EXPECT_EQ(lookup.found.status == FindStatus::kFound, c.found) << c.name;
    if (c.found) {
      EXPECT_EQ(lookup.found.member.index, c.index) << c.name;
      EXPECT_EQ(MemberBytes(Grp(), lookup.found.member), kFiles[c.index].data);
    }
  }
}

// An archive with no entries, a file shorter than the 16-byte header, and a changed signature byte
// are each refused.
TEST(GrpFormat, HeaderChecks) {
  std::vector<uint8_t> grp = Grp();
  EXPECT_TRUE(Find(grp, kGrpFormat, "E1L1.MAP").detected);
  EXPECT_FALSE(Find(BuildArchive(ArchiveKind::Grp, {}), kGrpFormat, "X").detected);
  EXPECT_FALSE(Find(std::vector<uint8_t>(grp.begin(), grp.begin() + 15), kGrpFormat, "X").detected);
  grp[11] = 'H';
  EXPECT_FALSE(Find(grp, kGrpFormat, "X").detected);
}

TEST(GrpFormat, StartsThatPass4GBAreNotWrappedBackIntoTheFile) {
  // The first member claims 4 GB - 16 bytes; a 32-bit sum would put the
  // second member's start back at the header.
  std::vector<uint8_t> grp = BuildArchive(ArchiveKind::Grp, {{"BIG", {1}}, {"NEXT", {2}}, {"LAST", {3}}});
  // Offset 28 is the first entry's size field (entry at 16, name of 12 bytes).
  testgen::PutLe32(grp, 16 + 12, 0xFFFFFFF0);
  Lookup lookup = Find(grp, kGrpFormat, "NEXT");
  EXPECT_EQ(lookup.found.status, FindStatus::kNotFound);
  // 64 + 0xFFFFFFF0 stays a 64-bit start past the file's end, so NEXT is listed there but not
  // found.
  EXPECT_EQ(ListArchive(grp, kGrpFormat, true)[1].member.start, 16 * 4 + uint64_t{0xFFFFFFF0});
  // A count beyond the file is cut to the entries it holds.
  testgen::PutLe32(grp, 12, 0x10000000);
  EXPECT_EQ(ListArchive(grp, kGrpFormat, true).size(), 3u);
}

// Opening through the kept index must find what the walk over the
// directory finds, for every name form: bare names (also repeated ones),
// index prefixes with the right and a wrong name, indices past the end, a
// start past 4 GB, and a directory cut short by the file's end.
TEST(GrpFormat, LookupThroughTheIndexFindsWhatTheWalkFinds) {
  // A fixed seed keeps the 3000 members the same on every run.
  std::mt19937 random(28);
  std::vector<ArchiveMember> members;
  const char* names[] = {"A.VOC", "B.VOC", "C.MID", "", "TWELVECHARS1", "A.VOC"};
  for (int i = 0; i < 3000; ++i) {
    // About a third of the names come from the shared list, which holds repeats and an empty name;
    // the rest are unique.
    std::string name = random() % 3 == 0 ? names[random() % std::size(names)] : "M" + std::to_string(i) + ".SND";
    members.push_back({name, std::vector<uint8_t>(random() % 40, uint8_t(i))});
  }
  std::vector<uint8_t> whole = BuildArchive(ArchiveKind::Grp, members);
  std::vector<uint8_t> huge = whole;
  testgen::PutLe32(huge, 16 + 16 * 1000 + 12, 0xFFFFFF00);  // members from 1001 on start past 4 GB
  // The header, 2000 whole entries and 5 bytes of entry 2000, so the directory ends inside an
  // entry.
  std::vector<uint8_t> cut(whole.begin(), whole.begin() + 16 + 16 * 2000 + 5);
  for (const std::vector<uint8_t>* bytes : {&whole, &huge, &cut}) {
    MemoryReader file(*bytes);
    std::optional<OpenedDirectory> opened = DetectDirectory(file, kGrpFormat);
    ASSERT_TRUE(opened);
    std::shared_ptr<const MemberIndex> index = MemberIndex::Build(file, kGrpFormat, *opened);
    ASSERT_NE(index, nullptr);
    // "BB8" is 3000, one past the last entry; "FFFFFFFF" is the largest 32-bit index; "0/X" gives
    // entry 0 a name it does not hold.
    std::vector<std::string> asked = {"A.VOC", "B.VOC", "C.MID", "", "TWELVECHARS1", "TWELVECHARS123", "NONE",
                                      "M2999.SND", "M1500.SND", "0/X", "BB8/A.VOC", "FFFFFFFF/A.VOC"};
    for (int i = 0; i < 3000; i += 7) {
      char prefix[16];
      // Indices are written in hexadecimal: i = 700 gives "2BC/".
      std::snprintf(prefix, sizeof prefix, "%X/", i);
      asked.push_back(prefix + members[i].name);
      asked.push_back(prefix + std::string("A.VOC"));
    }
    for (const std::string& name : asked) {
      // The same lookup once without an index and once with it; every field is compared, for
      // not-found results too.
      FindResult walked = FindMember(file, kGrpFormat, *opened, name);
      FindResult indexed = FindMember(file, kGrpFormat, *opened, name, index.get());
      ASSERT_EQ(indexed.status, walked.status) << name;
      EXPECT_EQ(indexed.member.index, walked.member.index) << name;
      EXPECT_EQ(indexed.member.start, walked.member.start) << name;
      EXPECT_EQ(indexed.member.size, walked.member.size) << name;
      EXPECT_EQ(indexed.member.directory_name, walked.member.directory_name) << name;
    }
  }
}

}  // namespace
}  // namespace kvl::archive::test
