/*
 * Tests the BLB sound functions on in-memory sources. They cover which resource types and data
 * strings pass the item test and with what shift, DW ADPCM output against worked cases and a
 * reference decoder, and the PCM copy dropping an odd byte. They also cover seek positions and
 * playing times. Each decode test starts from a zeroed state passed through StartBlbDecode, as the
 * functions require.
 */
#include "plugins/audio/blbsfxdec/blb_sound.h"

#include <gtest/gtest.h>

#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/frame/tests/byte_code_reference.h"
#include "tests/support/decode_to_end.h"

namespace kvl::blbsfxdec {
namespace {

using audio::MemoryByteSource;

// The rows test the shift and the type fields separately. Without a '-' the shift is
// kBlbUncompressed. A null or non-"BLB" resource type fails before the data string is looked at.
TEST(BlbItem, DataStringsAndResourceTypes) {
  const struct {
    const char* type;
    const char* data_string;
    std::optional<uint8_t> shift;
  } cases[] = {
      {"BLB", "SOUND.07", kBlbUncompressed},
      {"BLB", "SOUND.08", kBlbUncompressed},
      {"BLB", "SOUND-4.07", 4},
      {"BLB", "SOUND-FF.08", kBlbUncompressed},  // FF after the '-' is PCM too
      {"BLB", "SOUND-104.07", 4},                // the low 8 bits
      {"BLB", "A.B-3.107", 3},                   // 0x107: type 7; the shift after the first '-'
      {"BLB", "X-2-5.7", 2},
      {"BLB", "SOUND.09", std::nullopt},
      {"BLB", "SOUND.7Z", 0xFF},                 // reading stops at 'Z'
      {"BLB", "SOUND.", std::nullopt},           // no number: type 0
      {"BLB", "SOUND07", std::nullopt},          // no '.'
      {"BLB", "", std::nullopt},
      {"blb", "SOUND.07", std::nullopt},         // the type name is compared exactly
      {"PLAIN", "SOUND.07", std::nullopt},
      {"", "SOUND.07", std::nullopt},
      {nullptr, "SOUND.07", std::nullopt},
      {"BLB", nullptr, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BlbItemShift(c.type, c.data_string), c.shift)
        << (c.type ? c.type : "null") << " " << (c.data_string ? c.data_string : "null");
  }
}

// Gathers the whole output of DecodeBlb through DecodeToEnd, in calls of `call` bytes.
std::vector<uint8_t> DecodeAll(BlbDecodeState& state, MemoryByteSource& source, uint32_t call) {
  return test::DecodeToEnd(call, [&](uint8_t* out, uint32_t size) { return DecodeBlb(state, source, out, size); }, 2);
}

TEST(BlbDecode, DwAdpcmWorkedCases) {
  std::vector<uint8_t> input(kBlbInputBufferSize);
  const struct {
    uint8_t shift;
    std::vector<uint8_t> codes;
    std::vector<int16_t> samples;
  } cases[] = {{4, {0x01, 0x01, 0xFF}, {16, 32, 16}}, {0, {0x80}, {-128}}, {16, {0x7F}, {0}}, {32, {0x7F}, {0}}};
  for (const auto& c : cases) {
    MemoryByteSource source(c.codes);
    BlbDecodeState state{};
    StartBlbDecode(state, c.shift, input.data(), source);
    // 64000 bytes per call is far more than these few samples, so each case decodes in a single
    // call.
    EXPECT_EQ(DecodeAll(state, source, 64000), test::SampleBytes(c.samples)) << int(c.shift);
  }
}

TEST(BlbDecode, BothKindsMatchTheReferenceInAnyCallSize) {
  std::vector<uint8_t> bytes(150001);
  // 150001 bytes span more than two 64000-byte input buffers. The odd length makes the PCM case
  // drop its last byte.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 29 + i / 512);
  std::vector<uint8_t> input(kBlbInputBufferSize);
  // The call sizes run from 2 bytes to more than the whole output, and include the odd sizes 3 and
  // 4097. The output must not depend on how calls are split.
  for (uint32_t call : {2u, 3u, 4097u, 128000u, 300000u}) {
    // Shifts 0 and 5 run the DW ADPCM path; kBlbUncompressed runs the PCM copy.
    for (uint8_t shift : {uint8_t(0), uint8_t(5), kBlbUncompressed}) {
      MemoryByteSource source(bytes);
      BlbDecodeState state{};
      StartBlbDecode(state, shift, IsBlbCompressed(shift) ? input.data() : nullptr, source);
      EXPECT_EQ(state.sample_rate, 22050u);
      EXPECT_EQ(state.bits, 16);
      EXPECT_EQ(state.channels, 1);
      std::vector<uint8_t> expected = shift == kBlbUncompressed
                                          ? std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)  // the odd byte dropped
                                          : test::SampleBytes(test::DwReference(shift, bytes));
      EXPECT_TRUE(DecodeAll(state, source, call) == expected) << call << " " << int(shift);
    }
  }
}

TEST(BlbDecode, OneOddByteIsTheEnd) {
  std::vector<uint8_t> bytes = {7};
  MemoryByteSource source(bytes);
  BlbDecodeState state{};
  StartBlbDecode(state, kBlbUncompressed, nullptr, source);
  uint8_t out[4];
  // The first call reads the lone byte, rounds the count down to 0 and leaves the source at its
  // end, so the second call also returns 0.
  EXPECT_EQ(DecodeBlb(state, source, out, sizeof out), 0u);
  EXPECT_EQ(DecodeBlb(state, source, out, sizeof out), 0u);
}

TEST(BlbDecode, SeekPositionsAndClearsTheAccumulator) {
  std::vector<uint8_t> bytes(100000, 1);
  std::vector<uint8_t> input(kBlbInputBufferSize);
  for (uint8_t shift : {uint8_t(0), kBlbUncompressed}) {
    MemoryByteSource source(bytes);
    BlbDecodeState state{};
    StartBlbDecode(state, shift, shift == 0 ? input.data() : nullptr, source);
    uint8_t out[4];
    // Decoding first moves the source, and for DW ADPCM the accumulator, away from their start
    // values before the seek.
    DecodeBlb(state, source, out, sizeof out);
    SeekBlb(state, source, 1000);
    // 1000 ms is 44100 PCM bytes. DW ADPCM stores one code per sample, so the same time is byte
    // 22050.
    EXPECT_EQ(source.Tell(), shift == 0 ? 22050u : 44100u);
    EXPECT_EQ(state.accumulator, 0);
    SeekBlb(state, source, 1);  // 44.1 bytes: 44, an even position
    EXPECT_EQ(source.Tell(), shift == 0 ? 22u : 44u);
    SeekBlb(state, source, 3);  // 132.3: 132
    EXPECT_EQ(source.Tell(), shift == 0 ? 66u : 132u);
    // This time lies beyond what 32 bits address, so the seek goes to the source's end and
    // decoding yields nothing.
    SeekBlb(state, source, 0xFFFFFFFFu);
    EXPECT_TRUE(source.AtEnd());
    EXPECT_EQ(DecodeBlb(state, source, out, sizeof out), 0u);
  }
}

TEST(BlbTime, BytesOfPcmOrOfOneByteSamples) {
  // 44100 PCM bytes and 22050 DW ADPCM codes are both 22050 samples, one second. A single PCM byte
  // rounds to 0 ms.
  EXPECT_EQ(BlbTimeMs(44100, kBlbUncompressed), 1000u);
  EXPECT_EQ(BlbTimeMs(22050, 4), 1000u);
  EXPECT_EQ(BlbTimeMs(0, 4), 0u);
  EXPECT_EQ(BlbTimeMs(1, kBlbUncompressed), 0u);
}

}  // namespace
}  // namespace kvl::blbsfxdec
