/*
 * Tests the EA ADPCM sample step and two block framings against numbers worked by hand. EaStep is
 * checked for each coefficient case, rounding, the largest shift and clipping on or off, and for
 * how it moves the two-sample history. The EaXa block framing is checked for nibble order, stereo
 * interleaving and the predictor carried between blocks. The paired framing is checked for
 * clipping and narrowing, stereo header splitting, and how many frames a given byte count yields.
 * Each case starts from zeroed channel state.
 */
#include "plugins/audio/frame/ea_adpcm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace kvl::audio {
namespace {

std::vector<int16_t> Samples(const std::vector<uint8_t>& pcm) {
  std::vector<int16_t> out(pcm.size() / 2);
  // Output is little-endian 16-bit samples.
  for (size_t i = 0; i < out.size(); ++i) out[i] = int16_t(pcm[2 * i] | (pcm[2 * i + 1] << 8));
  return out;
}

struct StepCase {
  const char* name;
  int32_t older, newer;
  unsigned index, shift, code;
  bool clip;
  int32_t expected;  // full-width sample, also the predictor's newest
};

// Worked by hand from d = (code << 28) >> shift and
// s = (d + newer * first + older * second + 128) >> 8.
const StepCase kStepCases[] = {
    {"zero coefficients give the signed code", 0, 0, 0, 20, 7, true, 7},
    {"code 8 is negative", 0, 0, 0, 20, 8, true, -8},
    {"first coefficient", 0, 1000, 1, 8, 1, true, 5034},
    {"both coefficients, rounding down", 50, 100, 2, 12, 15, true, -117},
    {"largest shift", -200, -300, 3, 23, 3, true, -287},
    {"index 15 reads 11 and -4", 256, 2560, 15, 8, 0, true, 106},
    {"clipped above", 0, 32000, 1, 8, 7, true, 32767},
    {"unclipped above keeps the full value", 0, 32000, 1, 8, 7, false, 58672},
    {"clipped below", 0, -32000, 1, 8, 8, true, -32768},
    {"unclipped below keeps the full value", 0, -32000, 1, 8, 8, false, -62768},
};

// Example: index 1 gives first coefficient 240; shift 8 gives d = (1 << 28) >> 8 = 1048576, and
// (1048576 + 1000 * 240 + 128) >> 8 = 5034.
TEST(EaStep, MatchesHandComputedSamples) {
  for (const StepCase& c : kStepCases) {
    EaChannel ch{c.older, c.newer, 0, 0, 0};
    // The shift is passed at full value, e.g. 20, not less 8.
    SetEaBlockParameters(ch, c.index, c.shift);
    EXPECT_EQ(EaStep(ch, c.code, c.clip), c.expected) << c.name;
    // A step moves the history: newer takes the sample, older the previous newer.
    EXPECT_EQ(ch.newer, c.expected) << c.name;
    EXPECT_EQ(ch.older, c.newer) << c.name;
  }
}

TEST(EaStep, UnclippedGrowthWrapsInsteadOfOverflowing) {
  // Sample values far beyond 16 bits must not be undefined behaviour.
  EaChannel ch{0x7FFF0000, 0x7FFF0000, 0, 0, 0};
  SetEaBlockParameters(ch, 2, 8);
  // No value is checked; the test only runs 100 unclipped steps from near the int32 limit.
  for (int i = 0; i < 100; ++i) EaStep(ch, 7, false);
  SUCCEED();
}

TEST(EaXaFraming, MonoBlockDecodesNibblesHighFirst) {
  // Index 0 and shift 20 make every sample its signed code.
  std::vector<uint8_t> block(15, 0);
  // Header 0x0C is index 0 and shift 20, so both coefficients are 0 and each sample is its signed
  // nibble: 0x70 gives 7, 0; 0x8F gives -8, -1; 0x19 gives 1, -7.
  block[0] = 0x0C;
  block[1] = 0x70;
  block[2] = 0x8F;
  block[3] = 0x19;
  EaChannel state[2] = {};
  std::vector<uint8_t> pcm(56);
  // One mono block is 1 header byte and 14 data bytes, 28 samples, so 56 bytes are returned.
  ASSERT_EQ(DecodeEaXaBlocks(state, 1, block.data(), 1, pcm.data(), true), 56u);
  std::vector<int16_t> expected(28, 0);
  const int16_t head[] = {7, 0, -8, -1, 1, -7};
  std::memcpy(expected.data(), head, sizeof head);
  EXPECT_EQ(Samples(pcm), expected);
}

TEST(EaXaFraming, StereoBlockAlternatesLeftAndRightBytes) {
  std::vector<uint8_t> block(30, 0);
  block[0] = 0x0C;  // left: index 0, shift 20
  block[1] = 0x0C;  // right
  const uint8_t data[] = {0x12, 0x34, 0x56, 0x78};
  std::memcpy(&block[2], data, sizeof data);
  EaChannel state[2] = {};
  std::vector<uint8_t> pcm(112);
  ASSERT_EQ(DecodeEaXaBlocks(state, 2, block.data(), 1, pcm.data(), true), 112u);
  std::vector<int16_t> expected(56, 0);
  // Each data byte holds two samples of one channel, and output interleaves by sample: left 0x12
  // gives 1, 2 and right 0x34 gives 3, 4, written 1 3 2 4.
  const int16_t head[] = {1, 3, 2, 4, 5, 7, 6, -8};  // L R L R ...
  std::memcpy(expected.data(), head, sizeof head);
  EXPECT_EQ(Samples(pcm), expected);
}

TEST(EaXaFraming, PredictorCarriesIntoTheNextBlock) {
  std::vector<uint8_t> blocks(30, 0);
  blocks[0] = 0x0C;
  blocks[14] = 0x37;  // last two samples of block 1: 3, 7
  blocks[15] = 0x2C;  // block 2: index 2 (460, -208), shift 20, codes 0
  EaChannel state[2] = {};
  std::vector<uint8_t> pcm(112);
  DecodeEaXaBlocks(state, 1, blocks.data(), 2, pcm.data(), true);
  std::vector<int16_t> s = Samples(pcm);
  EXPECT_EQ(s[26], 3);
  EXPECT_EQ(s[27], 7);
  // With codes 0 only the history counts: 7 * 460 + 3 * -208 + 128 = 2724, and 2724 >> 8 = 10;
  // then 10 and 7 give 3272 >> 8 = 12.
  EXPECT_EQ(s[28], 10);  // (3220 - 624 + 128) >> 8
  EXPECT_EQ(s[29], 12);  // (4600 - 1456 + 128) >> 8
}

struct PairedMonoCase {
  bool clip;
  bool narrow;
  int16_t expected[4];
};

// Index 1 (240, 0), shift 8, codes 7, 7, 0, 0: the second sample is 55552,
// beyond 16 bits; its low 16 bits are -9984.
const PairedMonoCase kPairedMonoCases[] = {
    {true, false, {28672, 32767, 30719, 28799}},
    {true, true, {28672, 32767, 30719, 28799}},
    {false, false, {28672, -9984, -13456, -16711}},
    {false, true, {28672, -9984, -9360, -8775}},
};

TEST(EaPairedFraming, MonoClippingAndNarrowing) {
  const uint8_t block[] = {0x10, 0x77, 0x00};
  for (const PairedMonoCase& c : kPairedMonoCases) {
    EaChannel state[2] = {};
    std::vector<uint8_t> pcm(8);
    // Options are clip, then narrow.
    EaPairedOptions options{c.clip, c.narrow};
    // Header 0x10 gives index 1 and shift 8; two data bytes give four samples.
    ASSERT_EQ(DecodeEaPairedBlock(state, 1, block, sizeof block, pcm.data(), options), 4u);
    std::vector<int16_t> s = Samples(pcm);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s[i], c.expected[i]) << "clip " << c.clip << " narrow " << c.narrow << " #" << i;
  }
}

TEST(EaPairedFraming, StereoHeaderSplitsIndexAndShiftByChannel) {
  // Coefficient byte: left 0, right 0; shift byte: left 12 (20), right 0 (8).
  const uint8_t block[] = {0x00, 0xC0, 0x11, 0x7F};
  EaChannel state[2] = {};
  std::vector<uint8_t> pcm(8);
  ASSERT_EQ(DecodeEaPairedBlock(state, 2, block, sizeof block, pcm.data(), {}), 2u);
  // Coefficient byte 0x00 gives index 0 to both; shift byte 0xC0 gives left 20 and right 8. 0x11
  // then gives left 1 and right (1 << 20) >> 8 = 4096; 0x7F gives 7 and -4096.
  EXPECT_EQ(Samples(pcm), (std::vector<int16_t>{1, 4096, 7, -4096}));
}

struct PairedSizeCase {
  unsigned channels;
  size_t size;
  unsigned frames;
};

// Mono takes 1 header byte and 2 frames per data byte, at most 14 data bytes; stereo takes 2
// header bytes and 1 frame per data byte, at most 28. So 12 stereo bytes give 10 frames and 40
// mono bytes still give 28.
const PairedSizeCase kPairedSizeCases[] = {
    {1, 0, 0}, {1, 1, 0}, {1, 2, 2}, {1, 15, 28}, {1, 40, 28},
    {2, 1, 0}, {2, 2, 0}, {2, 12, 10}, {2, 30, 28}, {2, 64, 28},
};

TEST(EaPairedFraming, FramesFollowTheBytesGiven) {
  std::vector<uint8_t> block(64, 0x5A);
  for (const PairedSizeCase& c : kPairedSizeCases) {
    EaChannel state[2] = {};
    // The 0xEE fill is a marker; 112 bytes hold the largest stereo output and 16 more catch any
    // overrun.
    std::vector<uint8_t> pcm(28 * 4 + 16, 0xEE);
    unsigned frames = DecodeEaPairedBlock(state, c.channels, block.data(), c.size, pcm.data(), {});
    EXPECT_EQ(frames, c.frames) << c.channels << " channels, " << c.size << " bytes";
    // Nothing is written past the frames reported.
    EXPECT_EQ(pcm[frames * 2 * c.channels], 0xEE);
  }
}

}  // namespace
}  // namespace kvl::audio
