// The MVE soundtrack decoder against the plain reading of the format, for
// stored and coded soundtracks in every layout and any host buffer size,
// the coding's table and wrap-around, and damaged movies.
#include <gtest/gtest.h>

#include "plugins/audio/mvedec/tests/mve_test_support.h"
#include "tools/testgen/test_signal.h"

namespace kvl::mvedec {
namespace {

using testgen::MveFileWriter;

// The last argument of MakeTestSignal, channels + bits, gives each layout its own signal; version
// selects the audio set-up opcode version.
Bytes Movie(uint16_t channels, uint16_t bits, bool compressed, uint32_t frames, uint8_t version = 1) {
  testgen::MveMovieSpec wanted;
  wanted.channels = channels;
  wanted.bits = bits;
  wanted.compressed = compressed;
  wanted.frames_per_chunk = 1000;
  wanted.setup_version = version;
  return testgen::MakeMveMovie(wanted, testgen::MakeTestSignal(frames, channels, 22050, channels + bits));
}

// Host buffers of 65536 bytes exceed the budget kMveDataBufferSize allows for coded samples, 3001
// forces trimming to whole frames, and 4 holds just one 16-bit stereo frame.
TEST(MveDecoder, MatchesTheReferenceForEveryLayoutAndBufferSize) {
  const struct {
    uint16_t channels, bits;
    bool compressed;
  } layouts[] = {{1, 8, false}, {2, 8, false}, {1, 16, false}, {2, 16, false}, {1, 16, true}, {2, 16, true},
                 {2, 8, true}};  // coded samples are 16-bit even when the set-up says 8
  for (const auto& l : layouts) {
    Bytes file = Movie(l.channels, l.bits, l.compressed, 10500);
    Bytes expected = ReferenceMvePcm(file, l.channels, l.bits, l.compressed);
    // Frames times channels times bytes per sample, where coded samples always take 2 bytes.
    ASSERT_EQ(expected.size(), size_t(10500) * l.channels * (l.compressed ? 2 : l.bits / 8));
    for (uint32_t block : {65536u, 3001u, 4u}) {
      auto got = DecodeMveFile(file, block);
      ASSERT_TRUE(got);
      EXPECT_TRUE(*got == expected) << l.channels << " ch, " << l.bits << " bits, compressed " << l.compressed
                                    << ", buffer " << block;
    }
  }
}

TEST(MveDecoder, CodedSamplesFollowTheDeltaTableWithWrapAround) {
  EXPECT_EQ(MveDelta(0), 0);
  EXPECT_EQ(MveDelta(43), 43);
  EXPECT_EQ(MveDelta(44), 47);
  EXPECT_EQ(MveDelta(119), 32589);
  EXPECT_EQ(MveDelta(120), -29973);
  EXPECT_EQ(MveDelta(127), -1);
  // 128 is set to 1 directly, while 129 is the negation of entry 127 (-1), which is also 1.
  EXPECT_EQ(MveDelta(128), 1);
  EXPECT_EQ(MveDelta(129), 1);
  // Entry 130 is the negation of entry 126, which is -5481.
  EXPECT_EQ(MveDelta(130), 5481);
  EXPECT_EQ(MveDelta(255), -1);
  for (int k = 1; k < 128; ++k) EXPECT_EQ(MveDelta(uint8_t(256 - k)), -MveDelta(uint8_t(k))) << k;

  // Stereo, first samples 100 and -100, codes 1 and 255; then mono 32767 + 1.
  Bytes stereo = {100, 0, 0x9C, 0xFF, 1, 255};
  // 0x7FFF is 32767; code 1 adds 1, which wraps to -32768. In the stereo case 0xFF9C is -100, so
  // codes 1 and 255 give 101 and -101.
  Bytes mono = {0xFF, 0x7F, 1};
  const struct {
    uint16_t channels;
    Bytes data;
    std::vector<int16_t> samples;
  } cases[] = {{2, stereo, {100, -100, 101, -101}}, {1, mono, {32767, -32768}}};
  for (const auto& c : cases) {
    Bytes file = MveFileWriter()
                     .AudioSetup(22050, c.channels, 16, true)
                     .AudioFrame(1, 0, c.data, uint16_t(c.samples.size() * 2))
                     .End()
                     .Bytes();
    auto got = DecodeMveFile(file);
    ASSERT_TRUE(got);
    ASSERT_EQ(got->size(), c.samples.size() * 2);
    for (size_t i = 0; i < c.samples.size(); ++i) {
      EXPECT_EQ(int16_t((*got)[2 * i] | ((*got)[2 * i + 1] << 8)), c.samples[i]) << i;
    }
  }
}

// op8 carries a 6-byte header whose decoded-length word is 8, then 8 PCM bytes. Expected: the two
// copies in the type 1 chunk, then the 6 bytes left of the cut copy, trimmed to one whole 4-byte
// frame; opcode 9 is not played.
TEST(MveDecoder, OnlyAudioOpcodesOfAudioAndVideoChunksArePlayed) {
  Bytes pcm = {1, 2, 3, 4, 5, 6, 7, 8};
  Bytes op8 = {0, 0, 1, 0, 8, 0};
  op8.insert(op8.end(), pcm.begin(), pcm.end());
  Bytes file = MveFileWriter()
                   .AudioSetup(11025, 2, 16, false)
                   .Chunk(0, {{8, 0, op8}})   // audio in a set-up chunk: not played
                   .Chunk(2, {{8, 0, op8}})   // nor in a video set-up chunk
                   .Chunk(1, {{8, 0, op8}, {8, 0, op8}})  // two in one chunk: both
                   .Chunk(3, {{9, 0, op8}, {8, 0, Bytes(op8.begin(), op8.end() - 2)}})  // a cut frame dropped
                   .End()
                   .Bytes();
  auto got = DecodeMveFile(file);
  ASSERT_TRUE(got);
  Bytes expected = pcm;
  expected.insert(expected.end(), pcm.begin(), pcm.end());
  expected.insert(expected.end(), pcm.begin(), pcm.begin() + 4);
  EXPECT_EQ(*got, expected);
}

// Half a file must decode to a non-empty prefix of the whole file's output.
TEST(MveDecoder, DamagedMoviesEndTheOutput) {
  Bytes good = Movie(2, 16, true, 5000);
  Bytes truncated(good.begin(), good.begin() + good.size() / 2);
  auto got = DecodeMveFile(truncated, 777);
  ASSERT_TRUE(got);
  Bytes whole = *DecodeMveFile(good);
  EXPECT_GT(got->size(), 0u);
  EXPECT_LT(got->size(), whole.size());
  EXPECT_TRUE(std::equal(got->begin(), got->end(), whole.begin()));

  // Chunks of length 0 and opcodes of length 0 without end.
  MveFileWriter zeros;
  zeros.AudioSetup(22050, 1, 8, false);
  for (int i = 0; i < 3000; ++i) zeros.RawChunk(0, 1);
  // Audio opcodes of length 0 are shorter than the 6-byte data header, so EnterOpcode passes over
  // them; the walk must still end, and with no output.
  for (int i = 0; i < 3000; ++i) zeros.Chunk(3, {{8, 0, {}}, {7, 0, {}}});
  got = DecodeMveFile(zeros.Bytes(), 100);
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->empty());
}

}  // namespace
}  // namespace kvl::mvedec
