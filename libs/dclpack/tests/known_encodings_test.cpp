// Streams small enough to derive bit by bit: what implode writes for them and
// what explode reads back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/dclpack/dcl/dcl.h"
#include "libs/dclpack/testdata/memory_codec.h"

namespace kvl::dcl {
namespace {

struct KnownEncoding {
  const char* name;
  std::string plain;
  unsigned type;
  unsigned dict_size;
  std::vector<uint8_t> packed;
};

// Bits are listed in stream order; each byte is filled from its lowest bit.
const KnownEncoding kKnown[] = {
    // End of stream alone: flag 1, length code 0000000 (length 264 + 8 bits),
    // extra bits 11111111 (length 519).
    {"Empty", "", kBinary, 1024, {0x00, 0x04, 0x01, 0xFF}},
    // Literal 'A': 0 then 0x41 low bit first; literal 'I' likewise; match:
    // 1, length code 00100 plus extra bit 1 (length 11), distance code 11
    // (high bits 0) plus four low bits 1000 (distance 2); end of stream.
    {"RepeatedPair", "AIAIAIAIAIAIA", kBinary, 1024, {0x00, 0x04, 0x82, 0x24, 0x25, 0x8F, 0x80, 0x7F}},
    // Text literal ' ': 0 then its four-bit code 1111 (the only code of four
    // bits: canonical 0000, inverted); end of stream.
    {"AsciiSpace", " ", kAscii, 1024, {0x01, 0x04, 0x3E, 0xE0, 0x1F}},
    // Dictionary byte 6 for 4096; literal 0xFF then a match of length 2 at
    // distance 1: 1, length code 101, distance code 11, two low bits 00;
    // end of stream, whose last bit spills into a fifth byte.
    {"ShortMatch", "\xFF\xFF\xFF", kBinary, 4096, {0x00, 0x06, 0xFE, 0x77, 0x02, 0xFE, 0x01}},
};

class KnownEncodingTest : public testing::TestWithParam<KnownEncoding> {};

TEST_P(KnownEncodingTest, ImplodeWritesIt) {
  const auto& k = GetParam();
  std::vector<uint8_t> plain(k.plain.begin(), k.plain.end());
  auto packed = sample::ImplodeBuffer(plain, k.type, k.dict_size);
  EXPECT_EQ(packed.result, kNoError);
  EXPECT_EQ(packed.bytes, k.packed);
}

TEST_P(KnownEncodingTest, ExplodeReadsIt) {
  const auto& k = GetParam();
  auto plain = sample::ExplodeBuffer(k.packed);
  EXPECT_EQ(plain.result, kNoError);
  EXPECT_EQ(std::string(plain.bytes.begin(), plain.bytes.end()), k.plain);
}

INSTANTIATE_TEST_SUITE_P(Dcl, KnownEncodingTest, testing::ValuesIn(kKnown),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvl::dcl
