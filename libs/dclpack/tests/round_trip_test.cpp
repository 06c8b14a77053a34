// Everything implode writes, explode reads back unchanged: every data kind,
// size, dictionary size and literal mode, with whole and piecemeal reads.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "libs/dclpack/dcl/dcl.h"
#include "libs/dclpack/testdata/memory_codec.h"
#include "libs/dclpack/testdata/sample_data.h"

namespace kvl::dcl {
namespace {

// Each kind is a shape of input that the encoder must handle: prose, game data, incompressible
// bytes, one repeated byte, and a short repeating pattern.
enum class Kind { kText, kGame, kRandom, kEqualBytes, kShortPeriod };

std::vector<uint8_t> Make(Kind kind, size_t size) {
  switch (kind) {
    case Kind::kText: return sample::Text(size);
    case Kind::kGame: return sample::GameData(size);
    case Kind::kRandom: return sample::Random(size);
    case Kind::kEqualBytes: return std::vector<uint8_t>(size, 0x5A);
    case Kind::kShortPeriod: {
      std::vector<uint8_t> v(size);
      // Only the first three characters of the literal are used, so the data repeats with period
      // 3.
      for (size_t i = 0; i < size; ++i) v[i] = uint8_t("ab\x00\xff"[i % 3]);
      return v;
    }
  }
  // Reached only for a value outside the enum.
  return {};
}

// The names are in enum order, since the kind indexes them directly.
const char* Name(Kind kind) {
  const char* names[] = {"Text", "Game", "Random", "EqualBytes", "ShortPeriod"};
  return names[int(kind)];
}

using RoundTrip = std::tuple<Kind, size_t, unsigned, unsigned>;  // kind, size, type, dictionary

class RoundTripTest : public testing::TestWithParam<RoundTrip> {};

// Builds names such as Text_4097_Binary_1024 from kind, size, literal mode and dictionary.
std::string RoundTripName(const testing::TestParamInfo<RoundTrip>& info) {
  auto [kind, size, type, dict] = info.param;
  return std::string(Name(kind)) + "_" + std::to_string(size) + (type == kAscii ? "_Ascii_" : "_Binary_") +
         std::to_string(dict);
}

TEST_P(RoundTripTest, RestoresInput) {
  auto [kind, size, type, dict] = GetParam();
  auto plain = Make(kind, size);
  auto packed = sample::ImplodeBuffer(plain, type, dict);
  ASSERT_EQ(packed.result, kNoError);
  // Anything shorter could not hold the two header bytes checked next.
  ASSERT_GE(packed.bytes.size(), 4u);
  EXPECT_EQ(packed.bytes[0], type);
  // The second header byte encodes the dictionary size as log2(size) minus 6: 1024 gives 4, 2048
  // gives 5 and 4096 gives 6.
  EXPECT_EQ(packed.bytes[1], dict == 1024 ? 4 : dict == 2048 ? 5 : 6);
  auto unpacked = sample::ExplodeBuffer(packed.bytes);
  EXPECT_EQ(unpacked.result, kNoError);
  EXPECT_TRUE(unpacked.bytes == plain) << "restored " << unpacked.bytes.size() << " of " << plain.size();
}

// Reads that hand out a few bytes at a time, and a misaligned work area,
// change nothing in the output.
class PiecemealTest : public RoundTripTest {};

TEST_P(PiecemealTest, ReadsGiveTheSameStream) {
  auto [kind, size, type, dict] = GetParam();
  auto plain = Make(kind, size);
  auto whole = sample::ImplodeBuffer(plain, type, dict);
  // A 7-byte read chunk and an offset of 3 must still produce a stream byte-identical to the one
  // from whole reads.
  auto piecemeal = sample::ImplodeBuffer(plain, type, dict, {.read_chunk = 7, .misalign = 3});
  EXPECT_TRUE(piecemeal.bytes == whole.bytes);
  // Decoding with 1-byte reads is the hardest feed for the decoder.
  auto unpacked = sample::ExplodeBuffer(whole.bytes, {.read_chunk = 1, .misalign = 5});
  EXPECT_TRUE(unpacked.bytes == plain);
}

// 5 kinds, 8 sizes, 2 modes and 3 dictionaries give 240 cases. Sizes 0 to 3 cover empty and tiny
// input, 4097 is one past the largest dictionary, and 70001 is more than 64 KiB.
INSTANTIATE_TEST_SUITE_P(
    Dcl, RoundTripTest,
    testing::Combine(testing::Values(Kind::kText, Kind::kGame, Kind::kRandom, Kind::kEqualBytes,
                                     Kind::kShortPeriod),
                     testing::Values(size_t(0), size_t(1), size_t(2), size_t(3), size_t(519), size_t(4097),
                                     size_t(10000), size_t(70001)),
                     testing::Values(kBinary, kAscii), testing::Values(1024u, 2048u, 4096u)),
    RoundTripName);

INSTANTIATE_TEST_SUITE_P(Dcl, PiecemealTest,
                         testing::Combine(testing::Values(Kind::kText, Kind::kGame, Kind::kEqualBytes),
                                          testing::Values(size_t(4097), size_t(70001)),
                                          testing::Values(kBinary, kAscii), testing::Values(1024u, 4096u)),
                         RoundTripName);

// How small the output is: runs collapse, text and game data shrink, random
// data grows by little more than the literal flags.
struct RatioCase {
  const char* name;
  Kind kind;
  unsigned type;
  double most;  // largest acceptable output / input
};

const RatioCase kRatios[] = {
    {"EqualBytes", Kind::kEqualBytes, kBinary, 0.01},
    {"TextAscii", Kind::kText, kAscii, 0.40},
    {"TextBinary", Kind::kText, kBinary, 0.45},
    {"Game", Kind::kGame, kBinary, 0.70},
    {"Random", Kind::kRandom, kBinary, 9.0 / 8 + 0.001},
};

class RatioTest : public testing::TestWithParam<RatioCase> {};

TEST_P(RatioTest, OutputIsSmallEnough) {
  // 100000 bytes at the largest dictionary. For random data the bound of 9/8 + 0.001 allows up to
  // 112600 output bytes.
  auto plain = Make(GetParam().kind, 100000);
  auto packed = sample::ImplodeBuffer(plain, GetParam().type, 4096);
  EXPECT_LE(double(packed.bytes.size()) / plain.size(), GetParam().most) << packed.bytes.size();
}

INSTANTIATE_TEST_SUITE_P(Dcl, RatioTest, testing::ValuesIn(kRatios),
                         [](const auto& info) { return std::string(info.param.name); });

// The literal mode must be binary or ASCII, and the dictionary must be exactly 1024, 2048 or 4096.
// 3000 lies in range but is not one of these.
TEST(ImplodeSettingsTest, RejectsUnknownModeAndDictionarySize) {
  struct Case {
    unsigned type, dict, expected;
  } cases[] = {{2, 1024, kInvalidMode}, {kBinary, 512, kInvalidDictSize}, {kAscii, 8192, kInvalidDictSize},
               {kBinary, 3000, kInvalidDictSize}};
  std::vector<uint8_t> plain = {1, 2, 3};
  for (const auto& c : cases) {
    auto packed = sample::ImplodeBuffer(plain, c.type, c.dict);
    EXPECT_EQ(packed.result, c.expected) << c.type << "/" << c.dict;
    // A rejected setting must produce no output at all, not even a header.
    EXPECT_TRUE(packed.bytes.empty());
  }
}

}  // namespace
}  // namespace kvl::dcl
