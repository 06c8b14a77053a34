// Microsoft ADPCM blocks: the header, the nibble order, and the integer
// arithmetic the Windows build's codec under Wine uses (a division that
// rounds towards zero, 32-bit products that wrap, a delta of at least 16);
// the whole decoder is checked against that build's output in the WAV
// plug-in's fixture tests.
#include "plugins/audio/frame/ms_adpcm.h"

#include <gtest/gtest.h>

#include <vector>

#include "plugins/common/little_endian.h"

namespace kvl::audio {
namespace {

using Bytes = std::vector<uint8_t>;

std::vector<int16_t> Samples(const Bytes& pcm) {
  std::vector<int16_t> s(pcm.size() / 2);
  for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(common::LoadLe16(&pcm[2 * i]));
  return s;
}

Bytes MonoBlock(uint8_t predictor, int16_t delta, int16_t newer, int16_t older, Bytes codes) {
  Bytes b = {predictor, uint8_t(delta), uint8_t(uint16_t(delta) >> 8), uint8_t(newer), uint8_t(uint16_t(newer) >> 8),
             uint8_t(older), uint8_t(uint16_t(older) >> 8)};
  b.insert(b.end(), codes.begin(), codes.end());
  return b;
}

TEST(MsAdpcm, WorkedExamples) {
  // Pair 1 (512, -256) predicts 2 x 100 - 50 = 150; code 1 adds the delta 16
  // (166), code 15 (-1) subtracts it again: 2 x 166 - 100 = 232, 232 - 16 = 216.
  // The delta scales by 230/256 each time and stays at 16.
  Bytes block = MonoBlock(1, 16, 100, 50, {0x1F});
  Bytes out(8);
  ASSERT_TRUE(DecodeMsAdpcmBlock(block.data(), 1, 4, out.data()));
  EXPECT_EQ(Samples(out), (std::vector<int16_t>{50, 100, 166, 216}));

  // Pair 5 (460, -208): (-3 x 460 - 0 x -208) / 256 = -1380 / 256 rounds to
  // -5 (not -6); code 0 adds nothing.
  block = MonoBlock(5, 16, -3, 0, {0x00});
  ASSERT_TRUE(DecodeMsAdpcmBlock(block.data(), 1, 3, out.data()));
  EXPECT_EQ(Samples(out)[2], -5);

  // A negative delta from the header: -100 x 7 for code 7, then the delta
  // (307 x -100) / 256 falls to 16.
  block = MonoBlock(0, -100, 0, 0, {0x71});
  ASSERT_TRUE(DecodeMsAdpcmBlock(block.data(), 1, 4, out.data()));
  EXPECT_EQ(Samples(out), (std::vector<int16_t>{0, 0, -700, -684}));
}

TEST(MsAdpcm, StereoTakesTheHighFourBitsForTheLeftChannel) {
  // predictors 0 and 0; deltas 16 and 32; newer 10 and -10; older 1 and -1.
  Bytes block = {0, 0, 16, 0, 32, 0, 10, 0, 0xF6, 0xFF, 1, 0, 0xFF, 0xFF, 0x12};
  Bytes out(12);
  ASSERT_TRUE(DecodeMsAdpcmBlock(block.data(), 2, 3, out.data()));
  EXPECT_EQ(Samples(out), (std::vector<int16_t>{1, -1, 10, -10, 10 + 16, -10 + 64}));
}

TEST(MsAdpcm, GrowingDeltasWrapAndSamplesClip) {
  Bytes codes(200, 0x77);
  Bytes block = MonoBlock(0, 32767, 0, 0, codes);
  Bytes out(2 * 402);
  ASSERT_TRUE(DecodeMsAdpcmBlock(block.data(), 1, 402, out.data()));
  for (int16_t s : Samples(out)) EXPECT_TRUE(s == 0 || s == 32767 || s == -32768) << s;
}

TEST(MsAdpcm, RefusesAPredictorBeyondTheSevenPairs) {
  Bytes block = MonoBlock(7, 16, 0, 0, {0x11});
  Bytes out(8, 0xAA);
  EXPECT_FALSE(DecodeMsAdpcmBlock(block.data(), 1, 4, out.data()));
  EXPECT_EQ(out, Bytes(8, 0xAA));
  Bytes stereo(16, 0);
  stereo[1] = 9;
  EXPECT_FALSE(DecodeMsAdpcmBlock(stereo.data(), 2, 3, out.data()));
}

TEST(MsAdpcm, BlockCapacity) {
  EXPECT_EQ(MsAdpcmBlockCapacity(256, 1), 500u);
  EXPECT_EQ(MsAdpcmBlockCapacity(512, 2), 500u);
  EXPECT_EQ(MsAdpcmBlockCapacity(7, 1), 2u);
  EXPECT_EQ(MsAdpcmBlockCapacity(6, 1), 0u);
  EXPECT_EQ(MsAdpcmBlockCapacity(13, 2), 0u);
}

}  // namespace
}  // namespace kvl::audio
