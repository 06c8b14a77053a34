/*
 * Builds DSND and PIG files with the test generator and checks them against kDsndFormat. It covers
 * names with the ".raw" suffix and an index prefix, data offsets past the directory, name lookup,
 * a sound placed beyond 4 GB, and PIG detection, which needs the last sound to end exactly at the
 * file's end, with sums that must not wrap at 32 bits.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "plugins/resource/dsndarc/dsnd_format.h"
#include "plugins/resource/frame/tests/archive_test_support.h"
#include "plugins/resource/frame/tests/dup_beyond_4gb.h"
#include "tools/testgen/archive_builder.h"

namespace kvl::archive::test {
namespace {

using testgen::ArchiveKind;
using testgen::ArchiveMember;
using testgen::BuildArchive;

// Two sounds named "laser", a name holding a dot and a one-letter name exercise duplicate and
// suffix handling.
const std::vector<ArchiveMember> kSounds = {
    {"laser", {1, 2, 3}}, {"EXPLODE8", {4, 5}}, {"laser", {6}}, {"a.b", {7, 7}}, {"x", {8, 8, 8, 8}}};

TEST(DsndFormat, ListsBothFormatsWithTheRawSuffixAndTheDataAfterTheDirectory) {
  for (ArchiveKind kind : {ArchiveKind::Dsnd, ArchiveKind::Pig}) {
    // For a PIG, 3 is the bitmap count, as the expected data start of 17 * 3 bitmap bytes shows.
    std::vector<uint8_t> file = BuildArchive(kind, kSounds, 3);
    std::vector<Listed> listed = ListArchive(file, kDsndFormat, true);
    EXPECT_EQ(Names(listed),
              (std::vector<std::string>{"0/laser.raw", "1/EXPLODE8.raw", "2/laser.raw", "3/a.b.raw", "4/x.raw"}));
    // DSND data starts at 12 + 100 = 112; PIG data starts at 8 + 51 + 100 = 159.
    uint64_t data = kind == ArchiveKind::Dsnd ? 12 + 20 * 5 : 8 + 17 * 3 + 20 * 5;
    for (size_t i = 0; i < kSounds.size(); ++i) {
      EXPECT_EQ(listed[i].member.start, data);
      EXPECT_EQ(MemberBytes(file, listed[i].member), kSounds[i].data);
      data += kSounds[i].data.size();
    }
    // Without the index setting, only the second "laser" keeps its "2/" prefix to stay distinct.
    EXPECT_EQ(Names(ListArchive(file, kDsndFormat, false)),
              (std::vector<std::string>{"laser.raw", "EXPLODE8.raw", "2/laser.raw", "a.b.raw", "x.raw"}));
  }
}

TEST(DsndFormat, NameLookup) {
  std::vector<uint8_t> file = BuildArchive(ArchiveKind::Dsnd, kSounds);
  // Matching is case-sensitive; "laser" and "laser.wav" both find the first laser while "a.b" does
  // not find "a.b.raw", and an index prefix must agree with the name, so "5/x.raw" fails.
  ExpectLookups(file, kDsndFormat, {
      {"laser.raw", true, 0},    {"laser", true, 0},        {"LASER.raw", false, 0}, {"2/laser.raw", true, 2},
      {"EXPLODE8.raw", true, 1}, {"EXPLODE89", false, 0},   {"a.b.raw", true, 3},    {"a.b", false, 0},
      {"laser.wav", true, 0},    {"5/x.raw", false, 0},     {"4/x", true, 4},
  });
}

// The first DUP cannot be opened, so it is not listed, and the bare name
// opens the second.
TEST(DsndFormat, ASoundStartingBeyond4GbIsPassedOverByListingAndByNameSearch) {
  std::vector<uint8_t> file = DupBeyond4Gb();
  // The first entry's offset puts its data at 12 + 40 + 0xFFFFFFF0, past 4 GB.
  EXPECT_EQ(ListArchive(file, kDsndFormat, true)[0].member.start, 12 + 2 * 20 + uint64_t{0xFFFFFFF0});
  EXPECT_EQ(ListedNames(file, kDsndFormat, true), std::vector<std::string>{"1/DUP.raw"});
  // With the first DUP passed over, the second is the only DUP listed, so it needs no prefix.
  EXPECT_EQ(ListedNames(file, kDsndFormat, false), std::vector<std::string>{"DUP.raw"});
  ExpectLookups(file, kDsndFormat, {
      {"DUP.raw", true, 1}, {"DUP", true, 1}, {"1/DUP.raw", true, 1}, {"0/DUP.raw", false, 0},
  });
}

TEST(DsndFormat, PigIsRecognisedOnlyWhenTheLastSoundEndsTheFile) {
  std::vector<uint8_t> pig = BuildArchive(ArchiveKind::Pig, kSounds, 2);
  EXPECT_TRUE(Find(pig, kDsndFormat, "x").detected);
  std::vector<uint8_t> longer = pig;
  longer.push_back(0);
  // One extra byte moves the file's end past the last sound, and detection fails.
  EXPECT_FALSE(Find(longer, kDsndFormat, "x").detected);
  // A DSND file is recognised by its signature whatever follows.
  std::vector<uint8_t> dsnd = BuildArchive(ArchiveKind::Dsnd, kSounds);
  dsnd.resize(dsnd.size() + 100);
  EXPECT_TRUE(Find(dsnd, kDsndFormat, "x").detected);
  // A DSND file that announces no sounds is rejected.
  EXPECT_FALSE(Find(BuildArchive(ArchiveKind::Dsnd, {}), kDsndFormat, "x").detected);
}

TEST(DsndFormat, PigSumsThatWrapAt32BitsDoNotMatchAnUnrelatedFile) {
  // 8 + 17 * A + 20 * N + offset + size equals the file size only modulo 2^32.
  std::vector<uint8_t> file(8 + 20, 0);
  // 28 bytes: the 8-byte header and a single 20-byte sound entry.
  uint32_t bitmaps = 0, sounds = 1;
  testgen::PutLe32(file, 0, bitmaps);
  testgen::PutLe32(file, 4, sounds);
  testgen::PutLe32(file, 8 + 12, 0xFFFFFFFF);  // stored size
  testgen::PutLe32(file, 8 + 16, 1);  // offset: the 32-bit sum wraps to 28, the file size
  // Summed in 64 bits, the sound ends at 2^32 + 28, not 28.
  EXPECT_FALSE(Find(file, kDsndFormat, "x").detected);
  // The same arithmetic without the wrap is accepted.
  testgen::PutLe32(file, 8 + 12, 0);
  testgen::PutLe32(file, 8 + 16, 0);
  // Zero offset and size make an empty sound ending at byte 28, the file size.
  EXPECT_TRUE(Find(file, kDsndFormat, "x").detected);
}

}  // namespace
}  // namespace kvl::archive::test
