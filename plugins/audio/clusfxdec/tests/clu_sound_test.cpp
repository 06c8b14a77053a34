/*
 * Tests the CLU sound functions directly: the name test on data strings and names, decoding
 * against worked values and against the reference decoder at many call sizes, refusal of items
 * shorter than the predictor, and the rounding of playing times. Items are built as a
 * little-endian predictor followed by codes, then decoded through a memory source until DecodeClu
 * returns 0.
 */
#include "plugins/audio/clusfxdec/clu_sound.h"

#include <gtest/gtest.h>

#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/common/mul_div.h"
#include "plugins/audio/frame/tests/byte_code_reference.h"
#include "tests/support/decode_to_end.h"

namespace kvl::clusfxdec {
namespace {

using audio::MemoryByteSource;

TEST(CluName, ExtensionOfTheDataStringOrTheName) {
  const struct {
    const char* data_string;
    const char* name;
    bool accepted;
  } cases[] = {
      {"00000003.CLUSFX", "C:\\GAME\\SPEECH.CLU", true},
      {"00000003.clusfx", "", true},
      {"SOUND.RAW", "C:\\GAME\\SOUND.RAW", false},
      {"", "C:\\SFX\\BANG.ClUsFx", true},   // a plain file by its name
      {"CLUSFX", "CLUSFX", false},          // no '.'
      {"A.CLUSFX.RAW", "", false},          // the last '.' counts
      {"A.CLUSFXX", "", false},
      {"A.CLUSF", "", false},
      {nullptr, nullptr, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsCluSfxName(c.data_string, c.name), c.accepted)
        << (c.data_string ? c.data_string : "null") << " | " << (c.name ? c.name : "null");
  }
}

// The predictor's low byte comes first, matching the little-endian read in ReadCluPredictor.
std::vector<uint8_t> Item(int16_t predictor, const std::vector<uint8_t>& codes) {
  std::vector<uint8_t> item = {uint8_t(uint16_t(predictor)), uint8_t(uint16_t(predictor) >> 8)};
  item.insert(item.end(), codes.begin(), codes.end());
  return item;
}

// Also checks that StartCluDecode sets the fixed format; read_limit is handed to the source's
// LimitReadsTo before reading.
std::vector<uint8_t> DecodeAll(const std::vector<uint8_t>& item, uint32_t call, uint32_t read_limit = 0) {
  MemoryByteSource source(item);
  source.LimitReadsTo(read_limit);
  int16_t predictor = 0;
  EXPECT_TRUE(ReadCluPredictor(source, predictor));
  std::vector<uint8_t> input(kCluInputBufferSize);
  CluDecodeState state{};
  StartCluDecode(state, predictor, input.data());
  EXPECT_EQ(state.sample_rate, 22050u);
  EXPECT_EQ(state.bits, 16);
  EXPECT_EQ(state.channels, 1);
  return test::DecodeToEnd(call, [&](uint8_t* out, uint32_t size) { return DecodeClu(state, source, out, size); });
}

TEST(CluDecode, WorkedCases) {
  // The second and third cases show that adding to the predictor wraps around 16 bits rather than
  // stopping at the limit: 32767 becomes -32768, and 5 + 0x8000 becomes -32763.
  EXPECT_EQ(DecodeAll(Item(0, {0x11, 0x19, 0x07}), 64000), test::SampleBytes({2, 0, 7}));
  EXPECT_EQ(DecodeAll(Item(32767, {0x01}), 64000), test::SampleBytes({-32768}));
  EXPECT_EQ(DecodeAll(Item(5, {0xF7}), 64000), test::SampleBytes({int16_t(5 + 0x8000 - 0x10000)}));
  // Only the 2-byte predictor is present, so the first call already returns 0.
  EXPECT_TRUE(DecodeAll(Item(1234, {}), 64000).empty());  // 2 bytes: nothing to decode
}

TEST(CluDecode, MatchesTheReferenceInAnyCallSize) {
  std::vector<uint8_t> codes(210000);
  for (size_t i = 0; i < codes.size(); ++i) codes[i] = uint8_t(i * 13 + i / 700);
  std::vector<uint8_t> expected = test::SampleBytes(test::CluReference(-300, codes));
  std::vector<uint8_t> item = Item(-300, codes);
  // 128000 output bytes are 64000 samples, exactly one full input buffer; 127999 is one byte short
  // of that, 420000 covers all 210000 codes in a single call, and 2 and 5 force many tiny calls.
  for (uint32_t call : {2u, 5u, 65536u, 127999u, 128000u, 420000u}) {
    EXPECT_TRUE(DecodeAll(item, call) == expected) << call;
  }
  // Output must stay the same when the source hands back only small pieces per read.
  EXPECT_TRUE(DecodeAll(item, 128000, 333) == expected);
}

TEST(CluDecode, ItemsTooShortForThePredictor) {
  for (std::vector<uint8_t> item : {std::vector<uint8_t>{}, std::vector<uint8_t>{9}}) {
    MemoryByteSource source(item);
    int16_t predictor = 0;
    EXPECT_FALSE(ReadCluPredictor(source, predictor));
    EXPECT_FALSE(IsCluItemSize(uint32_t(item.size())));
    EXPECT_EQ(CluTimeMs(uint32_t(item.size())), common::kUnknown);
  }
}

// 13 bytes are 11 codes, 11000 / 22050 ≈ 0.499 ms, rounded down to 0; 14 bytes are 12 codes, ≈
// 0.544 ms, rounded up to 1; 2 and 3 bytes are 0 and 1 codes.
TEST(CluTime, TheCodesAt22050Hz) {
  EXPECT_EQ(CluTimeMs(22052), 1000u);
  EXPECT_EQ(CluTimeMs(2), 0u);
  EXPECT_EQ(CluTimeMs(3), 0u);
  EXPECT_EQ(CluTimeMs(13), 0u);   // 0.499 ms
  EXPECT_EQ(CluTimeMs(14), 1u);   // 0.544 ms
}

}  // namespace
}  // namespace kvl::clusfxdec
