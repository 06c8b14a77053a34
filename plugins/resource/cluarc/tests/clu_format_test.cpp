/*
 * Builds CLU cluster files with the test generator and checks them through the archive frame's
 * test helpers. Members are named by their index in eight hex digits, whatever the index setting,
 * and their data follows the 8-byte header and the 8-byte entries. Lookups take the index from the
 * name, and the header checks reject a changed signature, a zero count, a short file and entries
 * cut off by the file's end.
 */
#include <gtest/gtest.h>

#include "plugins/resource/cluarc/clu_format.h"
#include "plugins/resource/frame/tests/archive_test_support.h"
#include "tools/testgen/archive_builder.h"

namespace kvl::archive::test {
namespace {

using testgen::ArchiveKind;
using testgen::BuildArchive;

// count members of 5 bytes each.
std::vector<uint8_t> Cluster(uint32_t count) {
  return BuildArchive(ArchiveKind::Clu, testgen::NumberedMembers(count, 5));
}

TEST(CluFormat, MembersAreNamedByTheirIndexWhateverTheSetting) {
  std::vector<uint8_t> file = Cluster(0x21);
  std::vector<testgen::ArchiveMember> members = testgen::NumberedMembers(0x21, 5);
  for (bool addIndex : {true, false}) {
    std::vector<Listed> listed = ListArchive(file, kCluFormat, addIndex);
    ASSERT_EQ(listed.size(), 0x21u);
    EXPECT_EQ(listed[0].name, "00000000.CLUSFX");
    EXPECT_EQ(listed[0x1F].name, "0000001F.CLUSFX");
    for (size_t i = 0; i < listed.size(); ++i) {
      // Header 8, entries 8 * 0x21 = 264, then 5 bytes per member; member 1 starts at 277.
      EXPECT_EQ(listed[i].member.start, 8 + 8 * 0x21 + 5 * i);
      EXPECT_EQ(MemberBytes(file, listed[i].member), members[i].data);
    }
  }
}

TEST(CluFormat, OpenReadsTheIndexAlone) {
  std::vector<uint8_t> file = Cluster(0x20);
  // The table expects a hex index with or without the ".CLUSFX" suffix and in either case; 0x20 is
  // one past the last member, so it is not found.
  ExpectLookups(file, kCluFormat, {{"1f.clusfx", true, 0x1F}, {"0000001F.CLUSFX", true, 0x1F}, {"1F", true, 0x1F},
               {"XYZ", true, 0},         {"20", false, 0},                {"FFFFFFFF.CLUSFX", false, 0}});
}

TEST(CluFormat, HeaderChecks) {
  std::vector<uint8_t> file = Cluster(3);
  for (size_t at = 4; at < 8; ++at) {
    std::vector<uint8_t> bad = file;
    // Flipping one bit in any signature byte is enough to reject the file.
    bad[at] ^= 1;
    EXPECT_FALSE(Find(bad, kCluFormat, "0").detected) << at;
  }
  EXPECT_FALSE(Find(Cluster(0), kCluFormat, "0").detected);
  EXPECT_FALSE(Find(std::vector<uint8_t>(file.begin(), file.begin() + 7), kCluFormat, "0").detected);
  // More members announced than the file holds: only whole entries count.
  std::vector<uint8_t> cut(file.begin(), file.begin() + 8 + 8 * 2 + 4);
  // The cut leaves two whole entries and half a third, so two members are listed and index 2 is
  // not found, though the header announces three.
  EXPECT_EQ(ListArchive(cut, kCluFormat, false).size(), 2u);
  EXPECT_EQ(Find(cut, kCluFormat, "2").found.status, FindStatus::kNotFound);
}

}  // namespace
}  // namespace kvl::archive::test
