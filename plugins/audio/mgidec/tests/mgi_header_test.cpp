// The MGI header, the section table search and the section records.
#include "plugins/audio/mgidec/mgi_header.h"

#include <gtest/gtest.h>

#include <functional>

#include "plugins/common/little_endian.h"
#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/common/mul_div.h"
#include "tools/testgen/mgi_file.h"
#include "tools/testgen/test_signal.h"

namespace kvl::mgidec {
namespace {

using Bytes = std::vector<uint8_t>;

testgen::MgiFileSpec TwoSections(Bytes filler = {}) {
  testgen::MgiFileSpec form;
  form.filler = std::move(filler);
  form.sections.push_back({testgen::MakeTestSignal(56, 2, 22050), testgen::MakeTestSignal(10, 2, 22050), 0});
  form.sections.push_back({testgen::MakeTestSignal(84, 2, 22050), testgen::MakeTestSignal(3, 2, 22050), 1});
  return form;
}

Bytes Pair(int32_t a, uint32_t b) {
  Bytes out(8);
  common::StoreLe32(out.data(), uint32_t(a));
  common::StoreLe32(out.data() + 4, b);
  return out;
}

std::optional<uint32_t> Found(const Bytes& file, const MgiChecks& checks = {}) {
  audio::MemoryByteSource source(file);
  std::optional<MgiHeader> header = ReadMgiHeader(source, 0, checks);
  if (!header) return std::nullopt;
  return header->table_position;
}

TEST(MgiSearchTest, FindsTheTableOrRefusesTheFile) {
  // Bound A is 1000: a count of 3 sections is a candidate only where it is
  // not below bound B.
  const struct {
    const char* name;
    Bytes filler;
    uint32_t bound_b;
    MgiChecks checks;
    bool found;
  } cases[] = {
      {"table right after the header", {}, 1, {}, true},
      {"table after zero pairs", Bytes(24, 0), 1, {}, true},
      {"table 4 bytes off the 8-byte steps", Bytes(12, 0), 1, {}, false},
      {"count below both bounds is no candidate", {}, 5, {}, false},
      // The pair (1, 4) lies below both bounds and raises m to 4: the count 3
      // is then too small.
      {"count not above m", Pair(1, 4), 2, {}, false},
      {"count not above m, check off", Pair(1, 4), 2, {false, false, false, true, true, true}, true},
      // A candidate whose second value is not the first section's start.
      {"refused candidate at bound B ends the search", Pair(7, 99), 1, {}, false},
      {"refused candidate, data start check off", Pair(7, 99), 1, {false, false, true, false, true, true}, true},
  };
  for (const auto& c : cases) {
    testgen::MgiFileSpec form = TwoSections(c.filler);
    form.bound_b = c.bound_b;
    testgen::MgiFile file = testgen::MakeMgiFile(form);
    std::optional<uint32_t> found = Found(file.bytes, c.checks);
    EXPECT_EQ(found.has_value(), c.found) << c.name;
    // With the data start check off the first candidate is taken as it is.
    if (found && c.checks.data_start) {
      EXPECT_EQ(*found, file.table_position) << c.name;
    }
  }
}

TEST(MgiSearchTest, HeaderChecksAndCounts) {
  testgen::MgiFile good = testgen::MakeMgiFile(TwoSections());
  Bytes wrong_magic = good.bytes;
  wrong_magic[0] = 0x8E;
  testgen::MgiFileSpec unknown = TwoSections();
  unknown.unknown1 = 1;
  unknown.unknown2 = 2;
  Bytes nonzero = testgen::MakeMgiFile(unknown).bytes;
  MgiChecks strict;
  strict.unknown1 = strict.unknown2 = true;
  EXPECT_TRUE(Found(good.bytes, strict));
  EXPECT_FALSE(Found(wrong_magic));
  EXPECT_TRUE(Found(nonzero));
  EXPECT_FALSE(Found(nonzero, strict));
  EXPECT_FALSE(Found(Bytes(good.bytes.begin(), good.bytes.begin() + 19)));
  // A known table position is taken as it is; one that points at a zero
  // count or past the end is refused.
  audio::MemoryByteSource source(good.bytes);
  EXPECT_EQ(ReadMgiHeader(source, good.table_position, {})->count, 3u);
  EXPECT_FALSE(ReadMgiHeader(source, 4, {}));  // the field there is 0
  EXPECT_FALSE(ReadMgiHeader(source, uint32_t(good.bytes.size()), {}));
}

TEST(MgiSectionsTest, RecordsFollowTheTable) {
  testgen::MgiFileSpec form = TwoSections();
  form.trailer = Bytes(100, 0x77);
  testgen::MgiFile file = testgen::MakeMgiFile(form);
  audio::MemoryByteSource source(file.bytes);
  std::optional<MgiHeader> header = ReadMgiHeader(source, 0, {});
  ASSERT_TRUE(header);
  MgiSection sections[3];
  uint64_t total = 0;
  ASSERT_EQ(ReadMgiSections(source, *header, {}, sections, &total), MgiTableResult::kAccepted);
  EXPECT_EQ(sections[0].start, file.starts[0]);
  EXPECT_EQ(sections[0].adpcm_length, 60u);  // 56 frames: two blocks
  EXPECT_EQ(sections[0].pcm_length, 40u);
  EXPECT_EQ(sections[0].decoded_size, 224u + 40u);
  EXPECT_EQ(sections[1].adpcm_length, 90u);
  EXPECT_EQ(sections[1].pcm_length, 12u);
  // The end marker plays nothing, whatever follows the audio.
  EXPECT_EQ(sections[2].adpcm_length + sections[2].pcm_length, 0u);
  EXPECT_EQ(total, 264u + 336u + 12u);
  EXPECT_EQ(ReadMgiAudioEnd(source, *header), file.audio_end);
}

TEST(MgiSectionsTest, TheTextsExampleSection) {
  // A section of 82 bytes decoding to 112: 71 bytes of PCM after an EA
  // ADPCM part of 11 bytes.
  Bytes file = testgen::MakeMgiFile(TwoSections()).bytes;
  audio::MemoryByteSource probe(file);
  MgiHeader header = *ReadMgiHeader(probe, 0, {});
  uint32_t first = header.table_position + 4;
  uint32_t start = common::LoadLe32(&file[first]);
  common::StoreLe32(&file[first + 8], 112);
  common::StoreLe32(&file[first + 12], start + 82);
  audio::MemoryByteSource source(file);
  MgiSection sections[3];
  ASSERT_EQ(ReadMgiSections(source, header, {}, sections, nullptr), MgiTableResult::kAccepted);
  EXPECT_EQ(sections[0].pcm_length, 71u);
  EXPECT_EQ(sections[0].adpcm_length, 11u);
}

TEST(MgiSectionsTest, ChecksAndBadTables) {
  testgen::MgiFile good = testgen::MakeMgiFile(TwoSections());
  const struct {
    const char* name;
    std::function<void(Bytes&, const MgiHeader&)> change;
    MgiChecks checks;
    MgiTableResult result;
  } cases[] = {
      {"last descriptor with a size", [](Bytes& f, const MgiHeader& h) { common::StoreLe32(&f[h.table_position + 4 + 24 + 8], 5); },
       {}, MgiTableResult::kRejected},
      {"last descriptor with a size, check off", [](Bytes& f, const MgiHeader& h) { common::StoreLe32(&f[h.table_position + 4 + 24 + 8], 5); },
       {false, false, true, true, true, false}, MgiTableResult::kAccepted},
      {"index not below A", [](Bytes& f, const MgiHeader& h) { common::StoreLe32(&f[h.table_position + 4 + 12 + 4], 1000); },
       {}, MgiTableResult::kRejected},
      {"index not below A, check off", [](Bytes& f, const MgiHeader& h) { common::StoreLe32(&f[h.table_position + 4 + 12 + 4], 1000); },
       {false, false, true, true, false, true}, MgiTableResult::kAccepted},
      {"count beyond the item", [](Bytes& f, const MgiHeader& h) { common::StoreLe32(&f[h.table_position], 0xFFFFFFFF); },
       {}, MgiTableResult::kUnreadable},
      {"table cut short", [](Bytes& f, const MgiHeader& h) { f.resize(h.table_position + 20); }, {}, MgiTableResult::kUnreadable},
  };
  for (const auto& c : cases) {
    Bytes file = good.bytes;
    audio::MemoryByteSource probe(file);
    MgiHeader header = *ReadMgiHeader(probe, 0, {});
    c.change(file, header);
    audio::MemoryByteSource source(file);
    header.count = common::LoadLe32(&file[header.table_position]);
    EXPECT_EQ(ReadMgiSections(source, header, c.checks, nullptr, nullptr), c.result) << c.name;
  }
}

TEST(MgiTimeTest, SixteenBitStereoAt22050) {
  EXPECT_EQ(MgiTimeMs(88200), 1000u);
  EXPECT_EQ(MgiTimeMs(44), 0u);
  EXPECT_EQ(MgiTimeMs(45), 1u);  // rounded to nearest
  // Longer than a signed 32-bit count of milliseconds: the longest time.
  EXPECT_EQ(MgiTimeMs(uint64_t(1) << 40), 0x7FFFFFFFu);
  EXPECT_EQ(MgiTimeMs(50 * uint64_t(0xFFFFFFFF)), 0x7FFFFFFFu);
  EXPECT_EQ(MgiTimeMs(uint64_t(88200) * 2147483), 2147483000u);
}

}  // namespace
}  // namespace kvl::mgidec
