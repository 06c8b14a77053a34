// The one-call wrapper: round trips, the identification text, and the end of
// the process when the output would not fit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "libs/dclpack/dclpack.h"
#include "libs/dclpack/testdata/sample_data.h"

namespace kvl::dclpack {
namespace {

// Compresses into a buffer the size of the input, which is the capacity Compress uses, then trims
// it to the reported length.
std::vector<uint8_t> Packed(const std::vector<uint8_t>& plain) {
  std::vector<uint8_t> out(plain.size());
  uint32_t length = 0;
  EXPECT_EQ(Compress(out.data(), &length, plain.data(), uint32_t(plain.size())), 0);
  out.resize(length);
  return out;
}

TEST(DclpackTest, EqualBytesShrinkAndComeBack) {
  std::vector<uint8_t> plain(10000, 0x41);
  auto packed = Packed(plain);
  EXPECT_LT(packed.size(), 100u);
  std::vector<uint8_t> restored(10000);
  uint32_t length = 10000;
  EXPECT_EQ(Uncompress(restored.data(), &length, packed.data(), uint32_t(packed.size())), 0);
  EXPECT_EQ(length, 10000u);
  EXPECT_TRUE(restored == plain);
}

// The first two bytes are the stream header: 0 for binary literals and 4 for the 1024-byte
// dictionary (4096 gives 6).
TEST(DclpackTest, UsesBinaryLiteralsAndSmallestDictionary) {
  auto packed = Packed(kvl::dcl::sample::Text(5000));
  ASSERT_GE(packed.size(), 2u);
  EXPECT_EQ(packed[0], 0);
  EXPECT_EQ(packed[1], 4);
}

TEST(DclpackTest, RoundTripsSampleData) {
  // Each size restores into a buffer of exactly that size, so any extra output would not fit.
  for (size_t size : {100, 4096, 65536}) {
    for (const auto& plain : {kvl::dcl::sample::Text(size), kvl::dcl::sample::GameData(size)}) {
      auto packed = Packed(plain);
      std::vector<uint8_t> restored(size);
      uint32_t length = uint32_t(size);
      ASSERT_EQ(Uncompress(restored.data(), &length, packed.data(), uint32_t(packed.size())), 0);
      EXPECT_EQ(length, size);
      EXPECT_TRUE(restored == plain) << size;
    }
  }
}

TEST(DclpackTest, CorruptInputKeepsWhatWasDecoded) {
  const uint8_t cut[] = {0x00, 0x04, 0x82, 0x24, 0x25};  // two literals, then a match cut short
  char restored[16] = {};
  uint32_t length = sizeof restored;
  // Uncompress still returns 0 for the damaged stream. Only length, 2 here, shows that decoding
  // stopped after the two literals.
  EXPECT_EQ(Uncompress(restored, &length, cut, sizeof cut), 0);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(std::string(restored, 2), "AI");
}

TEST(DclpackTest, KeyIsSixCharactersAndZero) {
  char key[8];
  std::memset(key, '#', sizeof key);
  // GetKey writes seven bytes, the six characters and the zero at key[6]. key[7] keeping '#' shows
  // that nothing more was written.
  EXPECT_EQ(GetKey(key), 1);
  EXPECT_EQ(std::strlen(key), 6u);
  EXPECT_EQ(key[7], '#');
}

// The message goes to standard output; the child sends that to standard
// error, where the death test looks for it.
void ToStderr() { dup2(STDERR_FILENO, STDOUT_FILENO); }

struct Overflow {
  const char* name;
  std::vector<uint8_t> plain;
  bool compress;
  uint32_t capacity;  // for Uncompress
};

class DclpackOverflowTest : public testing::TestWithParam<Overflow> {};

// Each case runs in a child process that must exit with status 1 after printing the overflow
// message.
TEST_P(DclpackOverflowTest, PrintsMessageAndExits) {
  const auto& c = GetParam();
  EXPECT_EXIT(
      {
        ToStderr();
        std::vector<uint8_t> out(c.plain.size() + 600);
        uint32_t length = c.capacity;
        if (c.compress) {
          // The capacity for Compress is the source length, so nothing fits for the empty source,
          // and 5000 random bytes grow under compression.
          Compress(out.data(), &length, c.plain.data(), uint32_t(c.plain.size()));
        } else {
          // Packed runs inside the child, and the 10000 bytes of 7 are then restored into a
          // declared capacity of 9999.
          auto packed = Packed(c.plain);
          Uncompress(out.data(), &length, packed.data(), uint32_t(packed.size()));
        }
      },
      testing::ExitedWithCode(1), "Compressed data will overflow buffer. Increase size of buffer!");
}

const Overflow kOverflows[] = {
    {"EmptySource", {}, true, 0},
    {"Incompressible", kvl::dcl::sample::Random(5000), true, 0},
    {"OneByteShort", std::vector<uint8_t>(10000, 7), false, 9999},
};

INSTANTIATE_TEST_SUITE_P(Dclpack, DclpackOverflowTest, testing::ValuesIn(kOverflows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvl::dclpack
