// "kvlcli acm2wav" against the portable decoder: the WAVE file holds the
// same samples, and a failure leaves no file behind.
#include <gtest/gtest.h>
#include <windows.h>

#include <random>
#include <vector>

#include "libs/rivulet/tests/memory_source.h"
#include "tests/support/windows_test_support.h"
#include "tools/acm/random_stream.h"

namespace kvl::rivulet::test {
namespace {

// Reads `bytes` bytes little-endian from offset `at`; the vector must already hold all of them.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint32_t(b[at + size_t(i)]) << (8 * i);
  return v;
}

class Acm2WavCommand : public testing::Test {
 protected:
  void SetUp() override {
    program_ = kvl::test::DistDir() + "kvlcli.exe";
    // Without the built program in the distribution directory, each test is skipped rather than
    // failed.
    if (!kvl::test::FileExists(program_)) GTEST_SKIP() << "no " << program_;
  }
  std::string program_;
};

TEST_F(Acm2WavCommand, WritesTheDecodedSamples) {
  std::mt19937 rng(31);
  acm::RandomStreamOptions options;
  options.levels = 6;
  options.rows = 20;
  options.blocks = 5;
  options.channels = 2;
  options.sample_rate = 11025;
  // Five blocks of 64 columns by 20 rows, less 6 samples, so the last block is cut short.
  options.sample_count = 64 * 20 * 5 - 6;
  std::vector<uint8_t> stream = acm::RandomStream(rng, options);
  stream.resize(stream.size() - 40);  // a damaged tail still gives every sample

  kvl::test::TempDir dir;
  kvl::test::WriteFileBytes(dir.File("in.acm"), stream);
  auto result = kvl::test::RunProcess("\"" + program_ + "\" acm2wav \"" + dir.File("in.acm") + "\" \"" + dir.File("out.wav") + "\"");
  ASSERT_EQ(result.exitCode, 0u) << result.err;
  std::vector<uint8_t> wav = kvl::test::ReadFileBytes(dir.File("out.wav"));
  // The expected bytes come from decoding the same damaged stream in memory.
  std::vector<uint8_t> pcm = DecodeAll(stream);
  // 46 header bytes: 12 for the RIFF and WAVE tags, the 18-byte fmt chunk with its 8-byte chunk
  // header, and the 8-byte data chunk header. The RIFF size field counts everything but the first
  // 8 bytes, hence 38 plus the data.
  ASSERT_EQ(wav.size(), 46 + pcm.size());
  EXPECT_EQ(Le(wav, 4, 4), 38 + pcm.size());
  EXPECT_EQ(Le(wav, 16, 4), 18u);
  EXPECT_EQ(Le(wav, 20, 2), 1u);      // PCM
  EXPECT_EQ(Le(wav, 22, 2), 2u);      // channels
  EXPECT_EQ(Le(wav, 24, 4), 11025u);  // rate
  // Byte rate is 11025 samples per second times a 4-byte block of two 16-bit channels.
  EXPECT_EQ(Le(wav, 28, 4), 11025u * 4);
  EXPECT_EQ(Le(wav, 32, 2), 4u);
  EXPECT_EQ(Le(wav, 34, 2), 16u);
  EXPECT_EQ(Le(wav, 42, 4), pcm.size());
  EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), wav.begin() + 46));
}

TEST_F(Acm2WavCommand, ForeignInputFailsWithoutOutput) {
  kvl::test::TempDir dir;
  // Bytes of 0x41 carry no signature, so the command exits with 1.
  kvl::test::WriteFileBytes(dir.File("in.acm"), std::vector<uint8_t>(100, 0x41));
  auto result = kvl::test::RunProcess("\"" + program_ + "\" acm2wav \"" + dir.File("in.acm") + "\" \"" + dir.File("out.wav") + "\"");
  EXPECT_EQ(result.exitCode, 1u);
  EXPECT_NE(result.err.find("is not an ACM stream"), std::string::npos) << result.err;
  EXPECT_FALSE(kvl::test::FileExists(dir.File("out.wav")));
}

}  // namespace
}  // namespace kvl::rivulet::test
