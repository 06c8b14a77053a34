// Damaged streams: explode reports the fault, writes what it decoded before
// it and nothing more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/dclpack/dcl/dcl.h"
#include "libs/dclpack/testdata/memory_codec.h"
#include "libs/dclpack/testdata/sample_data.h"

namespace kvl::dcl {
namespace {

struct Damaged {
  const char* name;
  std::vector<uint8_t> packed;
  unsigned expected;
  std::string delivered;
};

const Damaged kDamaged[] = {
    {"NoInput", {}, kBadData, ""},
    {"HalfHeader", {0x00}, kBadData, ""},
    {"HeaderOnly", {0x00, 0x04}, kBadData, ""},
    {"UnknownMode", {0x02, 0x04, 0x01, 0xFF}, kInvalidMode, ""},
    {"DictionaryTooSmall", {0x00, 0x03, 0x01, 0xFF}, kInvalidDictSize, ""},
    {"DictionaryTooLarge", {0x01, 0x07, 0x01, 0xFF}, kInvalidDictSize, ""},
    // A match before any byte was produced.
    {"DistanceBeforeStart", {0x00, 0x04, 0x77, 0x02, 0xFF}, kBadData, ""},
    // "AIAIAIAIAIAIA" cut inside the match: the two literals still come out.
    {"CutInsideMatch", {0x00, 0x04, 0x82, 0x24, 0x25}, kBadData, "AI"},
    // The same stream without its end-of-stream code.
    {"NoEndCode", {0x00, 0x04, 0x82, 0x24, 0x25, 0x8F, 0x00}, kBadData, "AIAIAIAIAIAIA"},
};

class ExplodeFaultTest : public testing::TestWithParam<Damaged> {};

TEST_P(ExplodeFaultTest, ReportsFaultAndKeepsDecodedPrefix) {
  auto out = sample::ExplodeBuffer(GetParam().packed);
  EXPECT_EQ(out.result, GetParam().expected);
  EXPECT_EQ(std::string(out.bytes.begin(), out.bytes.end()), GetParam().delivered);
}

INSTANTIATE_TEST_SUITE_P(Dcl, ExplodeFaultTest, testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

// Every cut of a real stream yields a prefix of the original and a fault
// (the end code sits in the last two bytes, so only the whole stream is clean).
TEST(ExplodeTruncationTest, EveryCutGivesAPrefix) {
  auto plain = sample::GameData(20000);
  auto packed = sample::ImplodeBuffer(plain, kBinary, 2048).bytes;
  for (size_t cut = 0; cut + 2 < packed.size(); cut += 37) {
    std::vector<uint8_t> part(packed.begin(), packed.begin() + cut);
    auto out = sample::ExplodeBuffer(part);
    EXPECT_NE(out.result, kNoError) << cut;
    ASSERT_LE(out.bytes.size(), plain.size());
    EXPECT_TRUE(std::equal(out.bytes.begin(), out.bytes.end(), plain.begin())) << cut;
  }
}

}  // namespace
}  // namespace kvl::dcl
