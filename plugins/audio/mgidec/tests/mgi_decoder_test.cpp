// MGI decoding against the plain reference reading: sections of EA ADPCM
// and PCM, buffer sizes, clipping, seeking, and damaged files.
#include "plugins/audio/mgidec/mgi_decoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "plugins/common/little_endian.h"
#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/mgidec/tests/mgi_reference.h"
#include "tests/support/decode_to_end.h"
#include "tools/testgen/mgi_file.h"
#include "tools/testgen/test_signal.h"

namespace kvl::mgidec {
namespace {

using Bytes = std::vector<uint8_t>;

// An opened item: header, records and state, decoding from memory.
class MgiItem {
 public:
  // Opens the item the way the plug-in does: header first (a known_table of 0 makes ReadMgiHeader
  // search), then sections_ sized to its count, then StartMgiDecode. Any failure returns early
  // with ok_ false and the state never started, so callers check Ok before decoding.
  explicit MgiItem(const Bytes& file, uint32_t known_table = 0, MgiChecks checks = {}) : source_(file) {
    std::optional<MgiHeader> header = ReadMgiHeader(source_, known_table, checks);
    if (!header) return;
    sections_.resize(header->count);
    if (ReadMgiSections(source_, *header, checks, sections_.data(), nullptr) != MgiTableResult::kAccepted) return;
    table_ = header->table_position;
    StartMgiDecode(state_, sections_.data(), header->count, data_.data(), source_);
    ok_ = true;
  }
  bool Ok() const { return ok_; }
  uint32_t Table() const { return table_; }
  // Drains the item through DecodeToEnd in requests of at most block bytes, passing clip to every
  // DecodeMgi call.
  Bytes DecodeAll(uint32_t block, bool clip = true) {
    return test::DecodeToEnd(
        block, [&](uint8_t* out, uint32_t size) { return DecodeMgi(state_, source_, out, size, clip); }, 4);
  }
  void Seek(uint32_t ms) { SeekMgi(state_, source_, ms); }

 private:
  audio::MemoryByteSource source_;
  std::vector<MgiSection> sections_;
  Bytes data_ = Bytes(kMgiDataBufferSize);
  MgiDecodeState state_{};
  uint32_t table_ = 0;
  bool ok_ = false;
};

testgen::MgiFileSpec ThreeSections(uint32_t seed = 1) {
  testgen::MgiFileSpec form;
  // Section 0 holds 1120 ADPCM frames, exactly 40 blocks of 28 and so 1200 bytes, then 300 PCM
  // frames. The third value is the section's index.
  form.sections.push_back({testgen::MakeTestSignal(28 * 40, 2, 22050, seed), testgen::MakeTestSignal(300, 2, 22050), 0});
  // A PCM part of 6 bytes: one frame and half of one.
  form.sections.push_back({testgen::MakeTestSignal(28 * 3, 2, 22050, seed + 1), {100, -100, 7}, 1});
  // 22050 frames are not whole 28-frame blocks. The reference decodes 788 blocks, which is the
  // 22064 frames in the expected size below.
  form.sections.push_back({testgen::MakeTestSignal(22050, 2, 22050, seed + 2), testgen::MakeTestSignal(5, 2, 22050), 2});
  return form;
}

TEST(MgiDecoderTest, SectionsDecodeAsTheReferenceReadsThem) {
  testgen::MgiFileSpec form = ThreeSections();
  form.trailer = Bytes(1000, 0x99);  // after the audio: never played
  testgen::MgiFile file = testgen::MakeMgiFile(form);
  Bytes expected = test::ReferenceMgi(file.bytes, file.table_position, true);
  // 1120+300 + 84+1 + 22064+5 = 23574 frames of 4 bytes, 94296 bytes. The half frame of section 1
  // is dropped.
  ASSERT_EQ(expected.size(), (28 * 40 + 300 + 28 * 3 + 1 + 22064 + 5) * 4u);
  // Each block size opens fresh items, once searching and once given the table position, and both
  // must match byte for byte.
  for (uint32_t block : {120u, 124u, 1000u, 64000u, 600000u}) {
    MgiItem found(file.bytes);
    ASSERT_TRUE(found.Ok());
    EXPECT_EQ(found.Table(), file.table_position);
    EXPECT_TRUE(found.DecodeAll(block) == expected) << block;
    MgiItem remembered(file.bytes, file.table_position);
    EXPECT_TRUE(remembered.DecodeAll(block) == expected) << block;
  }
}

TEST(MgiDecoderTest, WithoutClippingSamplesWrapAsTheReferenceSays) {
  // Random block bytes drive the predictors beyond 16 bits.
  testgen::MgiFile file = testgen::MakeMgiFile(ThreeSections());
  Bytes bytes = file.bytes;
  std::mt19937 random(5);
  // 1200 bytes from the first start cover exactly section 0's 40 ADPCM blocks, leaving the other
  // sections as they were.
  for (uint32_t at = file.starts[0]; at < file.starts[0] + 1200; ++at) bytes[at] = uint8_t(random());
  Bytes clipped = test::ReferenceMgi(bytes, file.table_position, true);
  Bytes wrapped = test::ReferenceMgi(bytes, file.table_position, false);
  // If the random blocks never left 16 bits, clipping on and off would agree and the comparison
  // below would prove nothing.
  ASSERT_NE(clipped, wrapped);
  EXPECT_TRUE(MgiItem(bytes).DecodeAll(64000, false) == wrapped);
  EXPECT_TRUE(MgiItem(bytes).DecodeAll(64000, true) == clipped);
}

TEST(MgiDecoderTest, SeekingResumesAtTheStartOfTheSectionHoldingTheTime) {
  testgen::MgiFile file = testgen::MakeMgiFile(ThreeSections());
  // Section sizes in ms: 0 - 1120+300 frames (64.4 ms), 1 - 85 frames, 2 - 22069 frames.
  const struct {
    uint32_t ms;
    uint32_t section;
  } cases[] = {{0, 0}, {64, 0}, {65, 1}, {67, 1}, {69, 2}, {900, 2}, {1068, 2}, {1070, 3}, {100000, 3}};
  for (const auto& c : cases) {
    MgiItem item(file.bytes);
    // Decoding to the end first makes every seek start from a spent state, including seeks back to
    // section 0.
    item.DecodeAll(4000);  // to the end first
    item.Seek(c.ms);
    EXPECT_TRUE(item.DecodeAll(64000) == test::ReferenceMgi(file.bytes, file.table_position, true, c.section)) << c.ms;
  }
}

TEST(MgiDecoderTest, DamagedFilesEndEarlyWithoutReadingOutside) {
  testgen::MgiFile file = testgen::MakeMgiFile(ThreeSections());
  // Records are 12 bytes from table_position + 4, with the start at +0 and the decoded size at +8.
  // So +12 is record 1's start and +24 record 2's.
  const struct {
    const char* name;
    std::function<void(Bytes&)> change;
  } cases[] = {
      {"cut inside the last section", [&](Bytes& f) { f.resize(file.starts[2] + 1000); }},
      {"cut inside the first section", [&](Bytes& f) { f.resize(file.starts[0] + 45); }},
      {"section start beyond the end", [&](Bytes& f) { common::StoreLe32(&f[file.table_position + 4 + 12], 0x7FFFFFF0); }},
      {"sections out of order", [&](Bytes& f) { common::StoreLe32(&f[file.table_position + 4 + 24], file.starts[0]); }},
      {"decoded size beyond the section", [&](Bytes& f) { common::StoreLe32(&f[file.table_position + 4 + 8], 0xFFFFFFF0); }},
  };
  for (const auto& c : cases) {
    Bytes bytes = file.bytes;
    c.change(bytes);
    // Turns all six checks off, so that damaged tables reach the decoder instead of being refused.
    MgiChecks lenient{false, false, false, false, false, false};
    MgiItem item(bytes, file.table_position, lenient);
    if (!item.Ok()) continue;  // refused: also fine
    Bytes pcm = item.DecodeAll(64000);
    EXPECT_LE(pcm.size(), bytes.size() * 4) << c.name;  // at most 112 bytes per 30 read
  }
}

}  // namespace
}  // namespace kvl::mgidec
