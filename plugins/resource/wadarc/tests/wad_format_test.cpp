/*
 * Tests the WAD format description through the archive frame: listing with and without index
 * prefixes, every listed name reopening its own lump, lookup rules, signature and header checks,
 * counts and directory offsets beyond the file, lumps stored past its end, and names with bytes
 * after their terminator.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "plugins/resource/frame/tests/archive_test_support.h"
#include "plugins/resource/wadarc/wad_format.h"
#include "tools/testgen/archive_builder.h"

namespace kvl::archive::test {
namespace {

using testgen::ArchiveKind;
using testgen::ArchiveMember;
using testgen::BuildArchive;

// A repeated name, an empty lump and a name holding a slash, each of which changes how a name must
// be listed.
const std::vector<ArchiveMember> kLumps = {
    {"DSPISTOL", {1, 2, 3, 4}}, {"MAP01", {}}, {"DSPISTOL", {9, 8}}, {"A/B", {7}}, {"X", {5, 5, 5}}};

std::vector<uint8_t> Wad() { return BuildArchive(ArchiveKind::Wad, kLumps); }

TEST(WadFormat, ListsEveryLumpWithItsDataAndNamesByTheIndexSetting) {
  std::vector<Listed> listed = ListArchive(Wad(), kWadFormat, true);
  // The slash in "A/B" stays after the prefix, giving "3/A/B".
  EXPECT_EQ(Names(listed), (std::vector<std::string>{"0/DSPISTOL", "1/MAP01", "2/DSPISTOL", "3/A/B", "4/X"}));
  // The builder stores the lumps back to back after the 12-byte header.
  uint64_t at = 12;
  for (size_t i = 0; i < kLumps.size(); ++i) {
    EXPECT_EQ(listed[i].member.start, at);
    EXPECT_EQ(MemberBytes(Wad(), listed[i].member), kLumps[i].data);
    at += kLumps[i].data.size();
  }
  // Without the index only names that would not open their own lump get it.
  EXPECT_EQ(Names(ListArchive(Wad(), kWadFormat, false)),
            (std::vector<std::string>{"DSPISTOL", "MAP01", "2/DSPISTOL", "3/A/B", "X"}));
}

// Round trip for both settings: a listed name must open the lump it was listed for.
TEST(WadFormat, EveryListedNameOpensItsOwnLump) {
  for (bool addIndex : {true, false}) {
    for (const Listed& l : ListArchive(Wad(), kWadFormat, addIndex)) {
      Lookup lookup = Find(Wad(), kWadFormat, l.name);
      ASSERT_EQ(lookup.found.status, FindStatus::kFound) << l.name;
      EXPECT_EQ(lookup.found.member.index, l.member.index) << l.name;
    }
  }
}

TEST(WadFormat, NameLookup) {
  // The index may have a leading space or "0x"; names compare with case and over the 8-byte field
  // only, so "DSPISTOLS" finds lump 0 while "MAP0" finds nothing; nine hex digits pass 32 bits.
  ExpectLookups(Wad(), kWadFormat, {
      {"DSPISTOL", true, 0},     {"2/DSPISTOL", true, 2}, {"0x2/DSPISTOL", true, 2}, {" 2/DSPISTOL", true, 2},
      {"1/DSPISTOL", false, 0},  {"5/X", false, 0},       {"dspistol", false, 0},    {"DSPISTOLS", true, 0},
      {"MAP01", true, 1},        {"MAP0", false, 0},      {"FFFFFFFFF/X", false, 0},
  });
}

TEST(WadFormat, Detection) {
  std::vector<uint8_t> wad = Wad();
  EXPECT_TRUE(Find(wad, kWadFormat, "X").detected);
  // Either signature is accepted, and the check is case-sensitive.
  wad[0] = 'I';
  EXPECT_TRUE(Find(wad, kWadFormat, "X").detected);
  wad[0] = 'i';
  EXPECT_FALSE(Find(wad, kWadFormat, "X").detected);
  // Eleven bytes are one short of the 12-byte header.
  EXPECT_FALSE(Find(std::vector<uint8_t>(wad.begin(), wad.begin() + 11), kWadFormat, "X").detected);
  // No lumps: accepted by detection (Open then finds nothing), nothing listed.
  std::vector<uint8_t> empty = BuildArchive(ArchiveKind::Wad, {});
  EXPECT_EQ(Find(empty, kWadFormat, "X").found.status, FindStatus::kNotFound);
  EXPECT_TRUE(ListArchive(empty, kWadFormat, true).empty());
}

TEST(WadFormat, DirectoryPastTheEndOrCountBeyondTheFileIsCutToWhatTheFileHolds) {
  std::vector<uint8_t> wad = Wad();
  // Offset 4 holds the count; the list keeps the five entries the file holds, and "10/X" (entry
  // 16) is not found.
  testgen::PutLe32(wad, 4, 0xFFFFFFFF);
  EXPECT_EQ(ListArchive(wad, kWadFormat, true).size(), kLumps.size());
  EXPECT_EQ(Find(wad, kWadFormat, "10/X").found.status, FindStatus::kNotFound);
  // Offset 8 holds the directory offset; placed past the file, nothing is listed.
  testgen::PutLe32(wad, 8, 0xFFFFFFF0);
  EXPECT_TRUE(ListArchive(wad, kWadFormat, true).empty());
}

TEST(WadFormat, LumpPastTheEndIsListedAndFoundAsStored) {
  std::vector<uint8_t> wad = Wad();
  // The builder puts the directory at the file's end, so entry 4's first field, its data offset,
  // is 64 bytes into it.
  size_t directory = wad.size() - 16 * kLumps.size();
  testgen::PutLe32(wad, directory + 16 * 4, 0xFFFFFF00);
  Lookup lookup = Find(wad, kWadFormat, "X");
  ASSERT_EQ(lookup.found.status, FindStatus::kFound);
  // The start is kept as stored, not checked against the file's size, and still fits the 32-bit
  // window with size 3.
  EXPECT_EQ(lookup.found.member.start, 0xFFFFFF00u);
  EXPECT_EQ(*ToWindow32(lookup.found.member), (Window32{0xFFFFFF00u, 3}));
}

TEST(WadFormat, NameWithBytesAfterItsTerminatorOpensByItsListedName) {
  std::vector<uint8_t> wad = Wad();
  size_t directory = wad.size() - 16 * kLumps.size();
  // Entry 1's name field starts 8 bytes in; the bytes after the NUL are ignored for listing and
  // lookup.
  const char field[8] = {'M', 'A', 'P', '0', '1', 0, 'Z', 'Z'};
  std::memcpy(wad.data() + directory + 16 + 8, field, 8);
  EXPECT_EQ(ListArchive(wad, kWadFormat, false)[1].name, "MAP01");
  EXPECT_EQ(Find(wad, kWadFormat, "MAP01").found.member.index, 1u);
}

}  // namespace
}  // namespace kvl::archive::test
