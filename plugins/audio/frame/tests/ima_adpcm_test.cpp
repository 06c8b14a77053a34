// The IMA ADPCM step and its byte layouts against the plain reference, for
// every combination of clipping and enhancement, and the worked examples of
// the format.
#include "plugins/audio/frame/ima_adpcm.h"

#include <gtest/gtest.h>

#include <vector>

#include "plugins/audio/frame/tests/ima_reference.h"
#include "tools/testgen/test_signal.h"

namespace kvl::audio {
namespace {

using Bytes = std::vector<uint8_t>;

// Bytes that push the sample far out of 16 bits: long runs of the largest
// positive code, then of the largest negative one.
Bytes Saturating() {
  Bytes b(400, 0x77);
  b.insert(b.end(), 800, 0xFF);
  b.insert(b.end(), 300, 0x07);
  return b;
}

TEST(ImaAdpcm, WorkedExamples) {
  // Byte 0x70 from a fresh state: code 0 gives 0 (index stays 0), code 7
  // gives 0 + 7 + 3 + 1 = 11 and index 8.
  ImaChannel c{};
  Bytes out(4);
  DecodeImaMonoLowFirst16(c, Bytes{0x70}.data(), 1, out.data(), {});
  EXPECT_EQ(out, (Bytes{0, 0, 11, 0}));
  EXPECT_EQ(c.step_index, 8);
  EXPECT_EQ(c.sample, 11);

  // Enhancement: 1 becomes 0, -1 becomes 0, and that is the next prediction.
  ImaOptions enhance{true, true};
  ImaChannel one{0, 0};  // code 1: diff 0 + 1 = 1 from 0
  EXPECT_EQ(ImaStep(one, 1, enhance), 0);
  EXPECT_EQ(one.sample, 0);
  ImaChannel minus{0, 0};
  EXPECT_EQ(ImaStep(minus, 9, enhance), 0);
  ImaChannel big{0, 100};
  EXPECT_EQ(ImaStep(big, 0, enhance), 99);

  // 8-bit output: the high byte with its top bit inverted.
  EXPECT_EQ(ImaPcm8(0), 128);
  EXPECT_EQ(ImaPcm8(-32768), 0);
  EXPECT_EQ(ImaPcm8(32767), 255);
  EXPECT_EQ(ImaPcm8(-1), 127);
}

TEST(ImaAdpcm, WithoutClippingTheStateKeepsTheFullValueAndTheOutputWraps) {
  ImaChannel c{88, 32767};
  int32_t s = ImaStep(c, 7, ImaOptions{false, false});
  EXPECT_EQ(s, 32767 + 32767 / 8 + 32767 + 32767 / 2 + 32767 / 4);
  EXPECT_EQ(c.sample, s);
  EXPECT_EQ(ImaPcm16(s), uint16_t(uint32_t(s) & 0xFFFF));
  ImaChannel clipped{88, 32767};
  EXPECT_EQ(ImaStep(clipped, 7, ImaOptions{}), 32767);
  // 32-bit wrap instead of undefined overflow.
  ImaChannel edge{88, INT32_MAX};
  EXPECT_EQ(ImaStep(edge, 7, ImaOptions{false, false}), int32_t(uint32_t(INT32_MAX) + 61436u));
}

TEST(ImaAdpcm, EveryLayoutMatchesTheReferenceUnderEveryOption) {
  const Bytes inputs[] = {testgen::RandomBytes(3001, 7), Saturating()};
  for (int clip = 0; clip < 2; ++clip) {
    for (int enhance = 0; enhance < 2; ++enhance) {
      ImaOptions options{clip != 0, enhance != 0};
      test::ImaReference ref{clip != 0, enhance != 0};
      for (const Bytes& in : inputs) {
        SCOPED_TRACE(testing::Message() << "clip " << clip << " enhance " << enhance << " size " << in.size());
        Bytes out(in.size() * 4);
        ImaChannel low{};
        EXPECT_EQ(DecodeImaMonoLowFirst16(low, in.data(), in.size(), out.data(), options), in.size() * 4);
        EXPECT_EQ(out, test::ImaReference::Pcm16(ref.Mono(in, true)));

        Bytes out8(in.size() * 2);
        ImaChannel low8{};
        EXPECT_EQ(DecodeImaMonoLowFirst8(low8, in.data(), in.size(), out8.data(), options), in.size() * 2);
        EXPECT_EQ(out8, test::ImaReference::Pcm8(ref.Mono(in, true)));

        ImaChannel high{0, -1234};
        DecodeImaMonoHighFirst16(high, in.data(), in.size(), out.data(), options);
        EXPECT_EQ(out, test::ImaReference::Pcm16(ref.Mono(in, false, -1234)));

        ImaChannel pair[2] = {{0, 40000}, {0, -40000}};
        DecodeImaStereoHighLeft16(pair, in.data(), in.size(), out.data(), options);
        EXPECT_EQ(out, test::ImaReference::Pcm16(ref.Stereo(in, 40000, -40000)));
      }
    }
  }
}

TEST(ImaAdpcm, StateCarriesAcrossCalls) {
  Bytes in = testgen::RandomBytes(999, 3);
  ImaChannel c{};
  Bytes out(in.size() * 4);
  size_t at = 0;
  for (size_t cut : {1u, 17u, 400u, 581u}) {
    at += DecodeImaMonoHighFirst16(c, in.data() + at / 4, cut, out.data() + at, {});
  }
  EXPECT_EQ(out, test::ImaReference::Pcm16(test::ImaReference{}.Mono(in, false)));
}

// A RIFF WAVE block: per channel the header (first sample, step index, a
// reserved byte), then groups of 4 bytes per channel in turn, low four bits
// first. A step index above 88 reads as 88; the block may end early.
TEST(ImaAdpcm, WavBlockInterleavesGroupsOfEightCodesPerChannel) {
  Bytes block = {0xE8, 0x03, 200, 0, 0xFB, 0xFF, 10, 0};  // 1000 at index 88; -5 at index 10
  Bytes codes = testgen::RandomBytes(8 * 3, 5);  // three groups per channel
  block.insert(block.end(), codes.begin(), codes.end());
  ASSERT_EQ(ImaWavBlockCapacity(uint32_t(block.size()), 2), 25u);

  for (uint32_t frames : {25u, 12u, 1u}) {
    SCOPED_TRACE(frames);
    test::ImaReference ref;
    test::ImaReference::Channel ch[2] = {{88, 1000}, {10, -5}};
    std::vector<int32_t> expected = {1000, -5};
    for (uint32_t k = 0; k + 1 < frames; ++k) {
      for (int c = 0; c < 2; ++c) {
        uint8_t byte = codes[(k / 8) * 8 + 4 * c + (k % 8) / 2];
        expected.push_back(ref.Step(ch[c], (k & 1) ? byte >> 4 : byte & 15));
      }
    }
    Bytes out(frames * 4, 0xAA);
    EXPECT_EQ(DecodeImaWavBlock(block.data(), 2, frames, out.data()), frames * 4u);
    EXPECT_EQ(out, test::ImaReference::Pcm16(expected));
  }
}

TEST(ImaAdpcm, WavBlockCapacity) {
  EXPECT_EQ(ImaWavBlockCapacity(256, 1), 505u);
  EXPECT_EQ(ImaWavBlockCapacity(255, 1), 503u);
  EXPECT_EQ(ImaWavBlockCapacity(4, 1), 1u);
  EXPECT_EQ(ImaWavBlockCapacity(3, 1), 0u);
  EXPECT_EQ(ImaWavBlockCapacity(512, 2), 505u);
  EXPECT_EQ(ImaWavBlockCapacity(516, 2), 505u);  // half a group holds no frame
  EXPECT_EQ(ImaWavBlockCapacity(7, 2), 0u);
}

}  // namespace
}  // namespace kvl::audio
