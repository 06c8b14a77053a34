// The FST header and its checks, the frame table, the lead-in and the
// lengths and times derived from them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/fstdec/fst_video.h"
#include "tools/testgen/fst_file.h"

namespace kvl::fstdec {
namespace {

using Bytes = std::vector<uint8_t>;
using testgen::FstFrameSpec;
using testgen::FstHeaderSpec;

// Builds a file from the spec with no frames and parses only its header, with the checks as
// FstChecks{} leaves them unless the caller passes others.
std::optional<FstHeader> Header(const FstHeaderSpec& form, const FstChecks& checks = {}) {
  Bytes file = testgen::MakeFstFile(form, {});
  return ParseFstHeader(file.data(), checks);
}

TEST(FstVideo, EachCheckAppliesOnlyWhenSwitchedOn) {
  // All seven switches on; each case below states whether the header passes with the default
  // checks and with these.
  FstChecks all{true, true, true, true, true, true, true};
  const struct {
    const char* name;
    FstHeaderSpec form;
    bool by_default, with_all;
  } cases[] = {
      {"plain", {}, true, true},
      {"width 2049", {.width = 2049}, false, false},
      {"height 2048", {.height = 2048}, true, true},
      {"unknown1 other", {.unknown1 = 1}, true, false},
      {"frame rate 5", {.frame_rate = 5}, true, true},
      {"frame rate 100", {.frame_rate = 100}, true, true},
      {"frame rate 4", {.frame_rate = 4}, true, false},
      {"frame rate 101", {.frame_rate = 101}, true, false},
      {"rate 3999", {.rate = 3999}, false, false},
      {"rate 96000", {.rate = 96000}, true, true},
      {"bits 17", {.bits = 17}, false, false},
      {"unknown2 1", {.unknown2 = 1}, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Header(c.form).has_value(), c.by_default) << c.name;
    EXPECT_EQ(Header(c.form, all).has_value(), c.with_all) << c.name;
  }
  // With every check off, a changed first tag byte is still refused, so the tag test is not one of
  // the switches.
  Bytes wrongTag = testgen::MakeFstFile({}, {});
  wrongTag[0] = '3';
  EXPECT_FALSE(ParseFstHeader(wrongTag.data(), FstChecks{false, false, false, false, false, false, false}));
}

// Every frame gets 10 video bytes and the given amount of audio; FstLeadIn reads the frame table
// that follows the header.
uint32_t LeadInOf(std::vector<uint16_t> audio_sizes) {
  std::vector<FstFrameSpec> frames;
  for (uint16_t a : audio_sizes) frames.push_back({10, Bytes(a, 0x80)});
  Bytes file = testgen::MakeFstFile({}, frames);
  return FstLeadIn(file.data() + kFstHeaderSize, uint32_t(frames.size()));
}

TEST(FstVideo, LeadInIsNeverNegativeNorBeyondTheFrames) {
  // 800 audio bytes in the first frame over the next frame's 200 is 4 frames' worth; less the
  // first frame itself, that gives 3.
  EXPECT_EQ(LeadInOf({800, 200, 200, 200, 200}), 3u);
  EXPECT_EQ(LeadInOf({200, 200, 200}), 0u);
  EXPECT_EQ(LeadInOf({100, 200, 200}), 0u);  // less than one frame's audio first: no lead-in
  // A second frame with no audio gives no ratio, so there is no lead-in.
  EXPECT_EQ(LeadInOf({800, 0, 200}), 0u);
  EXPECT_EQ(LeadInOf({800}), 0u);
  // 4000 / 100 - 1 = 39 is clamped to the 3 frames in the table.
  EXPECT_EQ(LeadInOf({4000, 100, 100}), 3u);  // 39 frames carried, only 3 exist
}

TEST(FstVideo, TableMustLieInsideTheItem) {
  std::vector<FstFrameSpec> frames = {{100, Bytes(400, 1)}, {50, Bytes(100, 2)}};
  Bytes file = testgen::MakeFstFile({}, frames);
  audio::MemoryByteSource source(file);
  auto header = ReadFstHeader(source, {});
  ASSERT_TRUE(header);
  // ReadFstTable hands back a table the caller must free with std::free.
  uint8_t* table = ReadFstTable(source, *header);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(FstTable::Video(table, 1), 50u);
  EXPECT_EQ(FstTable::Audio(table, 0), 400u);
  // 400 / 100 - 1 = 3 lead-in frames, but only 2 exist: none is played.
  EXPECT_EQ(FstTimeMs(*header, table), 0u);
  std::free(table);

  // The frame count is set to 0x30000000, so the table would reach far past the file and
  // ReadFstTable returns nullptr.
  Bytes huge = testgen::MakeFstFile({}, frames, 0x30000000);  // N far beyond the file
  audio::MemoryByteSource hugeSource(huge);
  header = ReadFstHeader(hugeSource, {});
  ASSERT_TRUE(header);
  EXPECT_EQ(ReadFstTable(hugeSource, *header), nullptr);
}

TEST(FstVideo, ItemLengthCountsTheTableAndEveryFrame) {
  std::vector<FstFrameSpec> frames = {{100, Bytes(400, 1)}, {50, Bytes(100, 2)}, {0, Bytes(100, 3)}};
  Bytes file = testgen::MakeFstFile({}, frames);
  // 64 bytes before the video and 10 after: the length read at offset 64 must equal the video
  // alone, without the trailing bytes.
  Bytes resource(64, 0);
  resource.insert(resource.end(), file.begin(), file.end());
  resource.resize(resource.size() + 10, 0);
  audio::MemoryByteSource whole(resource);
  EXPECT_EQ(FstItemLengthAt(whole, 64, {}), file.size());
  // A 32-byte header, 18 table bytes for three frames, then 150 video and 600 audio bytes.
  EXPECT_EQ(file.size(), 32u + 18 + 150 + 600);
  // 40 bytes end 8 bytes into the table, so no length can be given.
  Bytes cutTable(file.begin(), file.begin() + 40);
  audio::MemoryByteSource cut(cutTable);
  EXPECT_FALSE(FstItemLengthAt(cut, 0, {}));
}

}  // namespace
}  // namespace kvl::fstdec
