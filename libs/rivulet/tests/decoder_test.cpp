/*
 * Tests the portable decoder on streams built by hand or with the writer helpers. It covers
 * ReadPcmInfo and Create on good and bad headers, every column filler code, and the step table's
 * 16-bit wrapping along with the entries it leaves alone. It also checks the inverse transform
 * against the reference decoder over levels 0 to 12, and delivery under varied read sizes, source
 * chunking, truncation and endless damage. Streams are decoded through MemorySource and mostly
 * compared as 16-bit samples; a last test checks that the writer's encoder and the decoder agree
 * on the transform.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "libs/rivulet/decoder.h"
#include "libs/rivulet/stream_header.h"
#include "libs/rivulet/tests/memory_source.h"
#include "libs/rivulet/tests/reference_decoder.h"
#include "tools/acm/pcm_encoder.h"
#include "tools/acm/random_stream.h"
#include "tools/acm/stream_writer.h"

namespace kvl::rivulet::test {
namespace {

using acm::BitWriter;

// A mono 22050 Hz header for `samples` samples in blocks of 2^levels columns by `rows` rows.
std::vector<uint8_t> Header(uint32_t samples, int levels, int rows) {
  BitWriter out;
  acm::WriteHeader(out, {samples, 1, 22050, levels, rows});
  return out.bytes();
}

// Decodes a whole in-memory stream and reads its bytes back as 16-bit samples.
std::vector<int16_t> Decode(const std::vector<uint8_t>& stream) { return AsSamples(DecodeAll(stream)); }

// ---------------------------------------------------------------- header

TEST(RivuletPcmInfo, DescribesTheHeaderOrRejectsIt) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool ok;
    uint32_t rate;
    uint16_t channels;
    uint32_t pcm_bytes;
  };
  // Signature 0x97 0x28 0x03, version 1, 1000 samples (0x03E8), 2 channels, 22050 Hz (0x5622), and
  // packing 0x1237 for levels 7 and rows 0x123; 1000 samples make 2000 PCM bytes.
  const std::vector<uint8_t> good = {0x97, 0x28, 0x03, 0x01, 0xE8, 0x03, 0, 0, 2, 0, 0x22, 0x56, 0x37, 0x12};
  std::vector<uint8_t> version2 = good;
  version2[3] = 2;
  std::vector<uint8_t> foreign = good;
  foreign[0] = 0x96;
  std::vector<uint8_t> big = good;
  // A count of 0xFFFFFFFF doubles to 0xFFFFFFFE, because the byte count wraps at 32 bits.
  big[4] = 0xFF, big[5] = 0xFF, big[6] = 0xFF, big[7] = 0xFF;
  const Case cases[] = {
      {"stereo 22050", good, true, 22050, 2, 2000},
      {"version 2", version2, false, 0, 0, 0},
      {"foreign signature", foreign, false, 0, 0, 0},
      {"13 bytes", std::vector<uint8_t>(good.begin(), good.end() - 1), false, 0, 0, 0},
      {"empty", {}, false, 0, 0, 0},
      {"count wraps at 32 bits", big, true, 22050, 2, 0xFFFFFFFEu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemorySource source(c.bytes);
    // Every field starts at 7, so a rejected header can be seen to leave *info untouched.
    PcmInfo info{7, 7, 7, 7};
    ASSERT_EQ(ReadPcmInfo(source.source(), &info), c.ok);
    // A single request for exactly 14 bytes is made, whether the source holds 14, fewer or none.
    EXPECT_EQ(source.calls, 1);
    EXPECT_EQ(source.last_wanted, 14u);
    if (c.ok) {
      EXPECT_EQ(info.sample_rate, c.rate);
      EXPECT_EQ(info.channels, c.channels);
      EXPECT_EQ(info.bits_per_sample, 16);
      EXPECT_EQ(info.byte_count, c.pcm_bytes);
    } else {
      EXPECT_EQ(info.sample_rate, 7u);  // nothing written
      EXPECT_EQ(info.byte_count, 7u);
    }
  }
}

TEST(RivuletCreate, RejectsWhatCannotBeDecoded) {
  struct Case {
    const char* name;
    std::vector<uint8_t> stream;
    bool ok;
  };
  std::vector<uint8_t> version2 = Header(10, 0, 1);
  version2[3] = 2;
  std::vector<uint8_t> foreign = Header(10, 0, 1);
  // Byte 2 is the signature's top byte, so 0x04 in place of 0x03 makes the stream foreign.
  foreign[2] = 0x04;
  std::vector<uint8_t> cut = Header(10, 3, 5);
  // Only 3 bytes remain; the version byte and everything after it are missing.
  cut.resize(3);
  const Case cases[] = {
      {"plain header", Header(10, 3, 5), true},
      {"version 2", version2, false},
      {"foreign signature", foreign, false},
      {"rows 0 with samples", Header(10, 3, 0), false},
      {"rows 0 without samples", Header(0, 3, 0), true},
      {"header cut short: reads as zeros", cut, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemorySource source(c.stream);
    EXPECT_EQ(Decoder::Create(source.source()) != nullptr, c.ok);
    // Whatever the stream's length, Create's last request of the source is for 512 bytes.
    EXPECT_EQ(source.last_wanted, 512u);
  }
  EXPECT_EQ(Decoder::Create(ByteSource{}), nullptr);
}

TEST(RivuletCreate, StreamWithoutSamplesDeliversNothing) {
  // Rows 0 is accepted only when there are no samples, and such a decoder's first read delivers 0
  // bytes.
  std::vector<uint8_t> stream = Header(0, 3, 0);
  MemorySource source(stream);
  auto decoder = Decoder::Create(source.source());
  ASSERT_NE(decoder, nullptr);
  uint8_t buffer[64];
  EXPECT_EQ(decoder->Read(buffer, sizeof buffer), 0u);
}

// A header whose block would take half a gigabyte: either the memory is
// there or Create reports failure; it never crashes.
TEST(RivuletCreate, LargestBlockIsAllocatedOrRefused) {
  // Levels 15 and rows 4095 give 32768 columns by 4095 rows, 134184960 values in one block.
  std::vector<uint8_t> stream = Header(1, 15, 4095);
  MemorySource source(stream);
  auto decoder = Decoder::Create(source.source());
  if (decoder) {
    EXPECT_EQ(decoder->header().rows, 4095);
  }
}

// ---------------------------------------------------------------- fillers

// One block of one column (levels 0: values come out unchanged), followed by
// a check block whose linear column shows that the filler consumed exactly
// its bits.
struct Payload {
  uint32_t value;
  int bits;
};

// Levels 0 with `rows` rows. First comes the block under test: p, v, the 5-bit code, then the
// payload fields in order. A check block with p 3, v 1 and code 4 follows, whose 4-bit values 15
// and 0 decode to 7 and -8; a filler that reads too many or too few bits shifts that pattern.
std::vector<uint8_t> ColumnStream(int rows, int p, uint32_t v, int code, const std::vector<Payload>& payload) {
  BitWriter out;
  acm::WriteHeader(out, {uint32_t(2 * rows), 1, 22050, 0, rows});
  acm::WriteBlockStart(out, p, v);
  out.Put(uint32_t(code), 5);
  for (const Payload& bits : payload) out.Put(bits.value, bits.bits);
  acm::WriteBlockStart(out, 3, 1);
  out.Put(4, 5);  // linear, 4 bits
  for (int row = 0; row < rows; ++row) out.Put(uint32_t(row % 2 ? 0 : 15), 4);  // 7, -8, 7, ...
  return out.bytes();
}

std::vector<int16_t> CheckBlock(int rows) {
  std::vector<int16_t> values;
  for (int row = 0; row < rows; ++row) values.push_back(row % 2 ? -8 : 7);
  return values;
}

TEST(RivuletFillers, HandCodedColumnsGiveTheirSteps) {
  struct Case {
    const char* name;
    int code;
    int rows;
    std::vector<Payload> payload;  // b0 first
    std::vector<int> steps;        // expected, times v = 3
  };
  // Linear codes n = 3 ... 16 read n bits less 2^(n-1), so 3-bit 0, 7 and 4 give -4, 3 and 0.
  // Codes 19, 22 and 29 read groups of base-3, base-5 and base-11 digits in 5, 7 and 7 bits, where
  // digit d gives d - 1, d - 2 and d - 5. For example, 2 + 0*3 + 1*9 gives 1, -1, 0. A group past
  // the last row fills only the rows left, and a group value at or above 27, 125 or 121 gives the
  // lowest step throughout.
  const Case cases[] = {
      {"0: all zero, no bits", 0, 4, {}, {0, 0, 0, 0}},
      {"3: linear extremes", 3, 3, {{0, 3}, {7, 3}, {4, 3}}, {-4, 3, 0}},
      {"16: linear, top of the table", 16, 2, {{0x8007, 16}, {0x7FF8, 16}}, {7, -8}},
      {"17: two zeros, zero, +1, -1", 17, 5, {{0, 1}, {0b01, 2}, {0b111, 3}, {0b011, 3}}, {0, 0, 0, 1, -1}},
      {"17: two zeros on the last row", 17, 3, {{0b111, 3}, {0b01, 2}, {0, 1}}, {1, 0, 0}},
      {"18: zero, -1, +1", 18, 3, {{0, 1}, {0b01, 2}, {0b11, 2}}, {0, -1, 1}},
      {"19: digits 2,0,1 then cut short", 19, 4, {{2 + 0 * 3 + 1 * 9, 5}, {1 + 3 + 9, 5}}, {1, -1, 0, 0}},
      {"19: codes 27 and 31 give -1", 19, 6, {{27, 5}, {31, 5}}, {-1, -1, -1, -1, -1, -1}},
      {"20: +1, -2, two zeros", 20, 4, {{0b1011, 4}, {0b0011, 4}, {0, 1}}, {1, -2, 0, 0}},
      {"21: +2, zero, -1", 21, 3, {{0b111, 3}, {0, 1}, {0b011, 3}}, {2, 0, -1}},
      {"22: digits 4,0,2", 22, 3, {{4 + 0 * 5 + 2 * 25, 7}}, {2, -2, 0}},
      {"22: code 125 gives -2", 22, 3, {{125, 7}}, {-2, -2, -2}},
      {"23: -1, +3, -3, zero", 23, 5, {{0b00011, 4}, {0b11111, 5}, {0b00111, 5}, {0b01, 2}, {0, 1}}, {-1, 3, -3, 0, 0}},
      {"24: +1, +2, zero", 24, 3, {{0b101, 3}, {0b1011, 4}, {0, 1}}, {1, 2, 0}},
      {"26: +4, -4, two zeros", 26, 4, {{0b11111, 5}, {0b00011, 5}, {0, 1}}, {4, -4, 0, 0}},
      {"27: -4, +1", 27, 2, {{0b0001, 4}, {0b1001, 4}}, {-4, 1}},
      {"29: digits 10,0 then cut short", 29, 3, {{10, 7}, {5 + 11 * 5, 7}}, {5, -5, 0}},
      {"29: codes past 120 give -5", 29, 2, {{127, 7}}, {-5, -5}},
  };
  // Under code 17, a lone 0 bit stands for two zero rows but fills just one when only the last row
  // is left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int16_t> expected;
    // Steps are scaled by the block's v of 3, then followed by the check block's rows.
    for (int step : c.steps) expected.push_back(int16_t(3 * step));
    for (int16_t value : CheckBlock(c.rows)) expected.push_back(value);
    EXPECT_EQ(Decode(ColumnStream(c.rows, 3, 3, c.code, c.payload)), expected);
  }
}

// The writer's own coding of every filler decodes to the steps it was given.
TEST(RivuletFillers, WriterCodingOfEveryFillerRoundTrips) {
  std::mt19937 rng(17);
  for (int code = 0; code < 32; ++code) {
    if (acm::IsInvalidCode(code)) continue;
    SCOPED_TRACE(code);
    // high is the largest step a code can give: 2^(code-1) - 1 for the linear codes 3 ... 16,
    // whose range reaches one further down (so code 3 spans -4 ... 3). It is 1, 2, 3, 4 and 5 for
    // codes 17-19, 20-22, 23-24, 25-27 and 28 up.
    int high = code == 0 ? 0 : code <= 16 ? (1 << (code - 1)) - 1 : code <= 19 ? 1 : code <= 22 ? 2 : code <= 24 ? 3 : code <= 27 ? 4 : 5;
    int low = code >= 3 && code <= 16 ? -high - 1 : -high;
    const int rows = 31;
    std::vector<int> steps(rows);
    // About a third of the rows are zero; the rest are uniform over low ... high.
    for (int& s : steps) s = rng() % 3 == 0 ? 0 : low + int(rng() % uint32_t(high - low + 1));
    BitWriter out;
    acm::WriteHeader(out, {rows, 1, 22050, 0, rows});
    // p 15 and v 1 build the whole table as table[i] = i, so at levels 0 every decoded sample
    // equals its step.
    acm::WriteBlockStart(out, 15, 1);
    ASSERT_TRUE(acm::WriteColumn(out, code, steps));
    std::vector<int16_t> expected(steps.begin(), steps.end());
    EXPECT_EQ(Decode(out.bytes()), expected);
  }
}

// A block with an invalid code delivers nothing; the next block header
// follows the code directly.
TEST(RivuletFillers, InvalidCodeAbandonsTheBlock) {
  // Each invalid code goes into column 0 or 2 of a block with a different p and v. Since the
  // header counts exactly one block, the damaged stream must decode just as the clean stream
  // holding only the good block.
  for (int code : {1, 2, 25, 28, 30, 31}) {
    for (int bad_column : {0, 2}) {
      SCOPED_TRACE(testing::Message() << "code " << code << ", column " << bad_column);
      const int levels = 2, rows = 3, columns = 4;
      acm::BlockSpec good{6, 11, {5, 17, 0, 16}, {}};
      std::mt19937 rng{uint32_t(code)};
      for (int i = 0; i < columns * rows; ++i) {
        int j = i % columns;
        // Each column's steps stay inside its code's range: code 5 gives -16 ... 15, code 17 gives
        // -1 ... 1, code 0 gives only 0, and code 16 gives -32 ... 31.
        good.steps.push_back(j == 0 ? int(rng() % 32) - 16 : j == 1 ? int(rng() % 3) - 1 : j == 2 ? 0 : int(rng() % 64) - 32);
      }
      acm::BlockSpec bad = good;
      bad.p = 7, bad.v = 999;
      bad.codes[size_t(bad_column)] = code;

      BitWriter damaged;
      acm::WriteHeader(damaged, {uint32_t(columns * rows), 1, 22050, levels, rows});
      acm::WriteBlock(damaged, bad, columns, rows);
      acm::WriteBlock(damaged, good, columns, rows);
      BitWriter clean;
      acm::WriteHeader(clean, {uint32_t(columns * rows), 1, 22050, levels, rows});
      acm::WriteBlock(clean, good, columns, rows);
      EXPECT_EQ(Decode(damaged.bytes()), Decode(clean.bytes()));
    }
  }
}

// ---------------------------------------------------------------- step table

TEST(RivuletStepTable, ProductsWrapAndOldEntriesStay) {
  struct Block {
    int p;
    uint32_t v;
    std::vector<int> steps;  // linear, 16 bits
  };
  struct Case {
    const char* name;
    std::vector<Block> blocks;
    std::vector<int16_t> expected;
  };
  // With v 20000, 2 * 20000 = 40000 wraps to -25536, 3 * 20000 to -5536, and -4 * 20000 to -14464.
  // In the last case, block 1 sets indices -8 ... 7 to i * 100, and block 2 rewrites only -1 and 0
  // with v 7. So steps 5, -6 and 1 read 500, -600 and 100, -1 reads -7, and 8 and -9, never
  // written, read 0.
  const Case cases[] = {
      {"p 2, v 20000: products past 16 bits wrap", {{2, 20000, {2, 3, -4, -1}}}, {-25536, -5536, -14464, -20000}},
      {"p 0: only 0 and -1", {{0, 9, {0, -1}}}, {0, -9}},
      {"entries past 2^p keep the last block's values",
       {{3, 100, {0, 0, 0, 0, 0, 0}}, {0, 7, {5, -6, 1, -1, 8, -9}}},
       {0, 0, 0, 0, 0, 0, 500, -600, 100, -7, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int rows = int(c.blocks[0].steps.size());
    BitWriter out;
    acm::WriteHeader(out, {uint32_t(rows * c.blocks.size()), 1, 22050, 0, rows});
    for (const Block& b : c.blocks) {
      acm::WriteBlockStart(out, b.p, b.v);
      // Code 16 stores each step as a 16-bit linear value, so any table index can be reached.
      ASSERT_TRUE(acm::WriteColumn(out, 16, b.steps));
    }
    EXPECT_EQ(Decode(out.bytes()), c.expected);
  }
}

// ---------------------------------------------------------------- transform

// Levels 1, one row per block: the first pass alone, its state carried from
// block to block, the output shifted right by one and cut to 16 bits.
TEST(RivuletTransform, OneLevelByHand) {
  BitWriter out;
  acm::WriteHeader(out, {4, 1, 22050, 1, 1});
  // p 15, v 1 and code 16 in both columns make the block's values exactly the given steps.
  acm::WriteBlock(out, {15, 1, {16, 16}, {32767, -32768}}, 2, 1);
  acm::WriteBlock(out, {15, 1, {16, 16}, {5, -3}}, 2, 1);
  // Block 1: x = 32767, y = -32768, carried (0, 0):
  //   (0 + 0 + x + 1) >> 1 = 16384; (2x - 0 - y + 1) >> 1 = 49151 -> -16385.
  // Block 2: x = 5, y = -3, carried (32767, -32768):
  //   (32767 - 65536 + 5 + 1) >> 1 = -16382 (floor of -16381.5);
  //   (10 + 32768 + 3 + 1) >> 1 = 16391.
  EXPECT_EQ(Decode(out.bytes()), (std::vector<int16_t>{16384, -16385, -16382, 16391}));
}

struct Shape {
  int levels;
  int rows;
  int blocks;
  double invalid_rate;
};

// Chunk rows per level: 1: 1022, 2: 510, 3: 254, 4: 126, 5: 62, 6: 30, 7: 14,
// 8: 6, 9: 2, 10 and up: 1. Rows are chosen not to be multiples of those.
const Shape kShapes[] = {
    {0, 7, 5, 0.0},   {1, 5, 4, 0.0},  {2, 3, 6, 0.05}, {3, 300, 2, 0.0}, {4, 200, 3, 0.01},
    {5, 63, 3, 0.0},  {6, 31, 3, 0.0}, {7, 16, 4, 0.0}, {7, 64, 3, 0.002}, {7, 15, 3, 0.0},
    {8, 7, 3, 0.0},   {9, 3, 4, 0.0},  {10, 3, 2, 0.0}, {11, 2, 2, 0.0},   {12, 1, 2, 0.0},
};

// Each shape runs with three seeds; the reference decoder's output on the same bytes is the
// expected result.
TEST(RivuletTransform, RandomStreamsMatchTheReference) {
  for (const Shape& shape : kShapes) {
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(testing::Message() << "levels " << shape.levels << ", rows " << shape.rows << ", seed " << seed);
      std::mt19937 rng(seed * 1000 + uint32_t(shape.levels));
      acm::RandomStreamOptions options;
      options.levels = shape.levels;
      options.rows = shape.rows;
      options.blocks = shape.blocks;
      options.invalid_rate = shape.invalid_rate;
      // The last block is cut short.
      options.sample_count = uint32_t((1 << shape.levels) * shape.rows * shape.blocks) - 3u * seed;
      std::vector<uint8_t> stream = acm::RandomStream(rng, options);
      std::vector<int16_t> expected = ReferenceDecode(stream);
      ASSERT_EQ(Decode(stream), expected);
    }
  }
}

// ---------------------------------------------------------------- delivery

std::vector<uint8_t> SampleStream(uint32_t seed, int levels = 4, int rows = 37, int blocks = 5) {
  std::mt19937 rng(seed);
  acm::RandomStreamOptions options{levels, rows, blocks, 0, 15, 0.0};
  // The count is 11 samples short of full blocks, leaving the last block partial; the defaults
  // give 16 * 37 * 5 - 11 = 2949 samples.
  options.sample_count = uint32_t((1 << levels) * rows * blocks - 11);
  return acm::RandomStream(rng, options);
}

TEST(RivuletDelivery, ReadSizesAndSourceChunksDoNotChangeTheBytes) {
  const std::vector<uint8_t> stream = SampleStream(5);
  const std::vector<uint8_t> whole = DecodeAll(stream);
  ASSERT_EQ(whole.size(), 2u * ((1 << 4) * 37 * 5 - 11));
  struct Case {
    uint32_t read_size;
    uint32_t max_chunk;
  };
  // Read sizes from 2 bytes to 1 MiB, odd ones included, are paired with source chunks from 1 byte
  // to unlimited; every pairing must give the bytes of one whole decode.
  const Case cases[] = {{2, 0xFFFFFFFFu}, {2, 1}, {1 << 20, 1}, {3, 7}, {4096, 13}, {1000, 511}, {6, 512}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "read " << c.read_size << ", chunk " << c.max_chunk);
    EXPECT_EQ(DecodeAll(stream, c.read_size, c.max_chunk), whole);
  }
}

TEST(RivuletDelivery, TruncatedStreamsGiveTheFullCountWithZeroBits) {
  const std::vector<uint8_t> stream = SampleStream(9, 7, 16, 4);
  const size_t total = 2 * ((1 << 7) * 16 * 4 - 11);
  // Cuts fall at the header's end, one byte into the payload, and deeper. Each must still yield
  // all 2 * (128 * 16 * 4 - 11) = 16362 bytes, agreeing with the reference decoder.
  for (size_t cut : {size_t(14), size_t(15), size_t(100), stream.size() / 2, stream.size() - 1}) {
    SCOPED_TRACE(cut);
    std::vector<uint8_t> truncated(stream.begin(), stream.begin() + long(cut));
    std::vector<uint8_t> bytes = DecodeAll(truncated, 4096, 100);
    EXPECT_EQ(bytes.size(), total);
    EXPECT_EQ(AsSamples(bytes), ReferenceDecode(truncated));
  }
}

TEST(RivuletDelivery, EndIsFinalAndQuiet) {
  const std::vector<uint8_t> stream = SampleStream(3, 3, 125, 1);  // 1000 samples
  MemorySource source(stream);
  auto decoder = Decoder::Create(source.source());
  ASSERT_NE(decoder, nullptr);
  std::vector<uint8_t> buffer(4000);
  // Levels 3, 125 rows and one block give 1000 samples; less the 11 trimmed that is 989 samples,
  // or 1978 bytes, all in one read.
  EXPECT_EQ(decoder->Read(buffer.data(), 4000), 2000u - 22u);
  int calls = source.calls;
  EXPECT_EQ(decoder->Read(buffer.data(), 4000), 0u);
  EXPECT_EQ(decoder->Read(buffer.data(), 2), 0u);
  // Reads after the end return 0 without asking the source for more.
  EXPECT_EQ(source.calls, calls);
}

// A source that never ends and delivers nothing but damaged blocks (all one
// bits: column code 31 is invalid) ends the stream after a bounded run of
// failed blocks, returning what was decoded before it.
struct EndlessSource {
  std::vector<uint8_t> start;  // then 0xFF forever
  size_t position = 0;
  static uint32_t Read(void* context, uint8_t* dest, uint32_t wanted) {
    auto* self = static_cast<EndlessSource*>(context);
    for (uint32_t i = 0; i < wanted; ++i, ++self->position) {
      dest[i] = self->position < self->start.size() ? self->start[self->position] : 0xFF;
    }
    // Reports every request as fully filled, so the decoder never sees the source end.
    return wanted;
  }
};

TEST(RivuletDelivery, EndlessDamagedDataEndsTheStream) {
  // 100000 samples, levels 2 (4 columns), 8 rows: 32 samples per block; a
  // block of zero bits is 4 + 16 + 4 * 5 = 40 bits.
  const std::vector<uint8_t> header = {0x97, 0x28, 0x03, 0x01, 0xA0, 0x86, 0x01, 0x00, 1, 0, 0x22, 0x56, 0x82, 0x00};
  const struct {
    const char* name;
    size_t good_blocks;
  } cases[] = {{"only damaged blocks", 0}, {"two good blocks first", 2}};
  for (const auto& c : cases) {
    EndlessSource endless{header};
    // A block of zero bits is 5 bytes, so the good blocks are zero bytes placed after the header.
    endless.start.resize(header.size() + c.good_blocks * 5, 0);
    auto decoder = Decoder::Create({&EndlessSource::Read, &endless});
    ASSERT_NE(decoder, nullptr) << c.name;
    std::vector<uint8_t> buffer(1 << 16);
    // Only the good blocks' 32 samples of 2 bytes each come out, though the buffer could take far
    // more.
    EXPECT_EQ(decoder->Read(buffer.data(), uint32_t(buffer.size())), c.good_blocks * 32 * 2) << c.name;
    EXPECT_EQ(decoder->Read(buffer.data(), uint32_t(buffer.size())), 0u) << c.name;
  }
}

TEST(RivuletDelivery, OddByteCountLeavesTheLastByte) {
  const std::vector<uint8_t> stream = SampleStream(4);
  const std::vector<uint8_t> whole = DecodeAll(stream);
  MemorySource source(stream);
  auto decoder = Decoder::Create(source.source());
  ASSERT_NE(decoder, nullptr);
  uint8_t buffer[5] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
  // Only whole samples are written: a 5-byte request gives 4 bytes, and the fifth byte keeps 0xAA.
  EXPECT_EQ(decoder->Read(buffer, 5), 4u);
  EXPECT_EQ(buffer[4], 0xAA);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), std::vector<uint8_t>(whole.begin(), whole.begin() + 4));
  // A 1-byte request and a null buffer both return 0 and consume nothing, so the next 2 bytes are
  // whole's bytes 4 and 5.
  EXPECT_EQ(decoder->Read(buffer, 1), 0u);
  EXPECT_EQ(decoder->Read(nullptr, 100), 0u);
  EXPECT_EQ(decoder->Read(buffer, 2), 2u);
  EXPECT_EQ(buffer[0], whole[4]);
}

TEST(RivuletDelivery, DecodersAreIndependent) {
  const std::vector<uint8_t> a = SampleStream(21), b = SampleStream(22);
  MemorySource source_a(a), source_b(b);
  auto da = Decoder::Create(source_a.source());
  auto db = Decoder::Create(source_b.source());
  ASSERT_TRUE(da && db);
  std::vector<uint8_t> out_a, out_b, buffer(602);
  for (;;) {
    // Reads alternate between the two decoders with different even sizes, 602 and 398 bytes, until
    // both are done.
    uint32_t na = da->Read(buffer.data(), 602);
    out_a.insert(out_a.end(), buffer.begin(), buffer.begin() + na);
    uint32_t nb = db->Read(buffer.data(), 398);
    out_b.insert(out_b.end(), buffer.begin(), buffer.begin() + nb);
    if (na == 0 && nb == 0) break;
  }
  // Each output equals a decode of its stream alone, so reads on one decoder leave the other
  // undisturbed.
  EXPECT_EQ(out_a, DecodeAll(a));
  EXPECT_EQ(out_b, DecodeAll(b));
}

// ---------------------------------------------------------------- encoder

// The writer's encoder inverts the transform independently of the decoder:
// that its streams decode back to the input shows both agree on it.
TEST(RivuletEncoderRoundTrip, DecodesCloseToTheInput) {
  std::vector<int16_t> pcm(20000);
  std::mt19937 rng(1);
  for (size_t i = 0; i < pcm.size(); ++i) {
    double t = double(i);
    // Two sines plus noise in -200 ... 199 peak at 11199, keeping every sample within 16 bits.
    pcm[i] = int16_t(8000 * std::sin(t * 0.031) + 3000 * std::sin(t * 0.27) + int(rng() % 400) - 200);
  }
  struct Case {
    int levels, rows;
    uint32_t quantizer;
  };
  for (const Case& c : {Case{0, 64, 1}, Case{2, 50, 2}, Case{5, 20, 4}, Case{7, 16, 8}, Case{7, 64, 8}, Case{9, 5, 8}}) {
    SCOPED_TRACE(testing::Message() << "levels " << c.levels << ", rows " << c.rows);
    acm::EncoderOptions options;
    options.levels = c.levels;
    options.rows = c.rows;
    options.quantizer = c.quantizer;
    std::vector<int16_t> decoded = Decode(acm::EncodePcm(pcm, options));
    // The stream decodes to exactly as many samples as were encoded.
    ASSERT_EQ(decoded.size(), pcm.size());
    // The encoder's edges are approximate: judge the middle.
    double error = 0;
    size_t from = 2000, to = pcm.size() - 2000;
    for (size_t i = from; i < to; ++i) error += std::pow(double(decoded[i]) - pcm[i], 2);
    // The RMS error over the middle must stay below four quantizer steps; quantizer 8 allows up to
    // 32.
    EXPECT_LT(std::sqrt(error / double(to - from)), 4.0 * c.quantizer);
  }
}

}  // namespace
}  // namespace kvl::rivulet::test
