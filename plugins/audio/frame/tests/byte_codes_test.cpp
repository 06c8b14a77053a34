/*
 * Tests the one-byte delta decoders, the buffered DecodeByteCodes driver and the G.711 sample
 * functions. CluAdpcmStep and DwAdpcmStep are checked against hand-worked cases and against the
 * wide-integer references over long runs of codes. DecodeByteCodes is driven from a
 * MemoryByteSource with many output sizes and two read limits and must give the reference samples
 * in any case. G.711 decoding is checked by round trip through the test-file generator's encoders.
 */
#include "plugins/audio/frame/byte_codes.h"

#include <gtest/gtest.h>

#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/frame/tests/byte_code_reference.h"
#include "plugins/common/little_endian.h"
#include "tools/testgen/compressed_wave.h"

namespace kvl::audio {
namespace {

// Because 37 is odd, i * 37 runs through all 256 byte values in each block of 256; adding i / 256
// shifts each block, e.g. i = 1 gives 37 and i = 256 gives 1.
std::vector<uint8_t> EveryCode(size_t count) {
  std::vector<uint8_t> codes(count);
  for (size_t i = 0; i < count; ++i) codes[i] = uint8_t(i * 37 + i / 256);
  return codes;
}

TEST(CluAdpcmStep, WorkedCases) {
  int16_t p = 0;
  // Low 3 bits are the magnitude, bit 3 the sign, the high nibble the shift: 0x11 adds 1 << 1 = 2,
  // then 0x19 subtracts 2 back to 0, then 0x07 adds 7.
  EXPECT_EQ(CluAdpcmStep(p, 0x11), 2);
  EXPECT_EQ(CluAdpcmStep(p, 0x19), 0);
  EXPECT_EQ(CluAdpcmStep(p, 0x07), 7);
  p = 0;
  // The predictor wraps too: 7 << 15 = 229376, whose low 16 bits are 0x8000, so adding to 0 gives
  // -32768.
  EXPECT_EQ(CluAdpcmStep(p, 0xF7), int16_t(-32768));  // 7 << 15 keeps 0x8000
  p = 32767;
  EXPECT_EQ(CluAdpcmStep(p, 0x01), -32768);  // wraps, no clamping
  p = -32768;
  // 0x09 subtracts 1 from -32768, which wraps to 32767.
  EXPECT_EQ(CluAdpcmStep(p, 0x09), 32767);
}

TEST(CluAdpcmStep, EveryCodeFromSeveralPredictorsMatchesTheReference) {
  for (int start : {0, 1, -1, 12345, -32768, 32767}) {
    std::vector<uint8_t> codes = EveryCode(4096);
    std::vector<int16_t> expected = test::CluReference(start, codes);
    int16_t p = int16_t(start);
    for (size_t i = 0; i < codes.size(); ++i) ASSERT_EQ(CluAdpcmStep(p, codes[i]), expected[i]) << start << " " << i;
  }
}

TEST(DwAdpcmStep, WorkedCases) {
  int16_t a = 0;
  // The accumulator adds the signed code and the output is it shifted: 1 << 4 = 16, 2 << 4 = 32,
  // then 0xFF is -1, back to 16.
  EXPECT_EQ(DwAdpcmStep(a, 0x01, 4), 16);
  EXPECT_EQ(DwAdpcmStep(a, 0x01, 4), 32);
  EXPECT_EQ(DwAdpcmStep(a, 0xFF, 4), 16);
  a = 0;
  EXPECT_EQ(DwAdpcmStep(a, 0x80, 0), -128);
  a = 32767;
  EXPECT_EQ(DwAdpcmStep(a, 0x01, 0), -32768);  // the accumulator wraps
  a = 0x0101;
  // 257 << 8 = 65792, whose low 16 bits are 0x0100.
  EXPECT_EQ(DwAdpcmStep(a, 0, 8), 0x0100);  // the low 16 bits of the shifted value
}

TEST(DwAdpcmStep, EveryShiftMatchesTheReferenceAndLargeShiftsGiveSilence) {
  std::vector<uint8_t> codes = EveryCode(2048);
  // Shifts of 16 and above, including ones past the width of int, must give 0 as the reference
  // does.
  for (int shift : {0, 1, 4, 8, 15, 16, 31, 32, 33, 47, 254}) {
    std::vector<int16_t> expected = test::DwReference(shift, codes);
    int16_t a = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
      ASSERT_EQ(DwAdpcmStep(a, codes[i], uint8_t(shift)), expected[i]) << shift << " " << i;
    }
  }
}

// Every buffer size and read pattern gives the same samples, chunk by chunk.
TEST(DecodeByteCodes, AnyCallSizeGivesTheWholeReference) {
  // 200001 codes give 200001 samples, 400002 bytes, so the last sample is left over for most call
  // sizes.
  std::vector<uint8_t> codes = EveryCode(200001);
  std::vector<uint8_t> expected = test::SampleBytes(test::CluReference(-5, codes));
  std::vector<uint8_t> input(kByteCodeBufferSize);
  // Sizes from one byte up to more than the whole output, several of them close to 128000.
  for (uint32_t call : {1u, 2u, 3u, 1001u, 127999u, 128000u, 128001u, 400000u, 500000u}) {
    for (uint32_t limit : {0u, 7u}) {
      MemoryByteSource source(codes);
      source.LimitReadsTo(limit);
      std::vector<uint8_t> out(call), all;
      int16_t p = -5;
      for (;;) {
        uint32_t n = DecodeByteCodes(source, input.data(), out.data(), call,
                                     [&](uint8_t b) { return CluAdpcmStep(p, b); });
        // Output is whole 16-bit samples, never more than the room given.
        ASSERT_EQ(n % 2, 0u);
        ASSERT_LE(n, call);
        if (n == 0) break;
        all.insert(all.end(), out.begin(), out.begin() + n);
      }
      // A one-byte call has no room for a sample, so the first call returns 0.
      if (call < 2) {
        EXPECT_TRUE(all.empty());  // no whole sample fits
        continue;
      }
      EXPECT_TRUE(all == expected) << call << " " << limit << ": " << all.size();
    }
  }
}

TEST(DecodeByteCodes, FillsTheBufferWhenTheSourceLasts) {
  std::vector<uint8_t> codes = EveryCode(300000);
  std::vector<uint8_t> input(kByteCodeBufferSize), out(300001);
  MemoryByteSource source(codes);
  int16_t a = 0;
  // 300001 bytes of room hold 150000 whole samples, so one call writes 300000 bytes and consumes
  // exactly 150000 codes, which Tell confirms.
  EXPECT_EQ(DecodeByteCodes(source, input.data(), out.data(), 300001, [&](uint8_t b) { return DwAdpcmStep(a, b, 2); }),
            300000u);
  EXPECT_EQ(source.Tell(), 150000u);
}

// G.711 against the test-file generator's encoders: every A-law byte
// decodes to a value that encodes back to it; so does every mu-law byte but
// 0x7F, the second code of 0. The end points are the standard's.
TEST(G711, DecodesEveryCodeToTheValueThatEncodesBackToIt) {
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(testgen::ALawByte(ALawSample(uint8_t(code))), code) << code;
    if (code != 0x7F) {
      EXPECT_EQ(testgen::MuLawByte(MuLawSample(uint8_t(code))), code) << code;
    }
  }
  EXPECT_EQ(ALawSample(0xD5), 8);
  EXPECT_EQ(ALawSample(0x55), -8);
  // A-law's largest codes decode to ±32256.
  EXPECT_EQ(ALawSample(0xAA), 32256);
  EXPECT_EQ(ALawSample(0x2A), -32256);
  EXPECT_EQ(MuLawSample(0xFF), 0);
  EXPECT_EQ(MuLawSample(0x7F), 0);
  EXPECT_EQ(MuLawSample(0x80), 32124);
  EXPECT_EQ(MuLawSample(0x00), -32124);

  std::vector<uint8_t> in = {0xD5, 0x2A}, out(4);
  DecodeALaw(in.data(), in.size(), out.data());
  // Samples are stored little-endian: 8 is {8, 0} and -32256, 0x8200, is {0x00, 0x82}.
  EXPECT_EQ(out, (std::vector<uint8_t>{8, 0, 0x00, 0x82}));
  DecodeMuLaw(in.data(), 1, out.data());
  // A count of 1 decodes only 0xD5.
  EXPECT_EQ(common::LoadLe16(out.data()), uint16_t(MuLawSample(0xD5)));
}

}  // namespace
}  // namespace kvl::audio
