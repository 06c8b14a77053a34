// BNK sounds decoded against the plain reference reading: mono and stereo,
// shortened last blocks, buffer sizes, clipping, and truncated data.
#include "plugins/audio/bnkdec/bnk_decoder.h"

#include <gtest/gtest.h>

#include <random>

#include "plugins/audio/bnkdec/tests/bnk_reference.h"
#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/common/mul_div.h"
#include "tests/support/decode_to_end.h"
#include "tools/testgen/bnk_file.h"
#include "tools/testgen/test_signal.h"

namespace kvl::bnkdec {
namespace {

using Bytes = std::vector<uint8_t>;

// Decodes a single-sound file to the end in calls of at most `block` bytes; frame_size is passed
// on to DecodeToEnd.
Bytes DecodeFile(const Bytes& file, uint32_t block, bool clip = true) {
  audio::MemoryByteSource source(file);
  std::optional<PtHeader> header = FindBnkHeader(source, std::nullopt);
  EXPECT_TRUE(header);
  if (!header) return {};
  Bytes data(kBnkDataBufferSize);
  BnkDecodeState state{};
  StartBnkDecode(state, *header, data.data(), source);
  return test::DecodeToEnd(
      block, [&](uint8_t* out, uint32_t size) { return DecodeBnk(state, source, out, size, clip); }, state.frame_size);
}

Bytes DataOf(const Bytes& eas, const testgen::PtSoundSpec& sound) {
  // The encoded data sits at the end of the file, so the header length is the file size minus the
  // data size.
  size_t header = eas.size() - testgen::EncodePtData(sound).size();
  return Bytes(eas.begin() + header, eas.end());
}

TEST(BnkDecoderTest, SoundsDecodeAsTheReferenceReadsThem) {
  const struct {
    uint16_t channels;
    uint32_t frames;
  } cases[] = {{1, 28 * 50}, {1, 28 * 50 + 10}, {1, 28 * 50 + 11}, {2, 28 * 50}, {2, 28 * 50 + 10}, {2, 1},
               {1, 3}, {2, 100000}};
  // The cases cover exact multiples of 28, a short last block, an odd mono count, a lone stereo
  // frame, three mono frames and a long stereo sound.
  for (const auto& c : cases) {
    testgen::PtSoundSpec sound{c.channels, 22050, 7, testgen::MakeTestSignal(c.frames, c.channels, 22050)};
    Bytes eas = testgen::MakeEasFile(sound);
    Bytes expected = test::ReferenceBnk(DataOf(eas, sound), c.channels, c.frames, true);
    // Every frame is played except an odd last one (mono) or a single one.
    uint32_t played = c.frames < 2 ? 0 : c.channels == 1 ? c.frames / 2 * 2 : c.frames;
    // Example: 1411 mono frames play as 1410, which is 2820 bytes; a single stereo frame plays
    // nothing.
    EXPECT_EQ(expected.size(), played * 2u * c.channels) << c.channels << " " << c.frames;
    // 112 bytes hold 28 stereo or 56 mono frames, so small calls make PlanBlocks stop in
    // mid-sound. 1 << 20 exceeds every case's PCM size, so one call takes it all, while reads
    // still stop at the 64000-byte data buffer.
    for (uint32_t block : {4u * 28, 1000u, 64000u, 1u << 20}) {
      EXPECT_TRUE(DecodeFile(eas, block) == expected) << c.channels << " " << c.frames << " " << block;
    }
  }
}

TEST(BnkDecoderTest, BlockSizesOfTheText) {
  // A stereo block of 28 frames occupies 30 bytes; a final block of 10
  // frames 12 bytes.
  testgen::PtSoundSpec sound{2, 22050, 7, testgen::MakeTestSignal(38, 2, 22050)};
  // 30 bytes for the 28-frame block plus 12 for the 10-frame one; the decode gives 38 frames × 4
  // bytes = 152.
  EXPECT_EQ(testgen::EncodePtData(sound).size(), 42u);
  Bytes eas = testgen::MakeEasFile(sound);
  EXPECT_EQ(DecodeFile(eas, 64000).size(), 38u * 4);
}

TEST(BnkDecoderTest, WithoutClippingTheMonoVariantKeepsSixteenBits) {
  testgen::PtSoundSpec mono{1, 22050, 7, testgen::MakeTestSignal(28 * 40, 1, 22050)};
  testgen::PtSoundSpec stereo{2, 22050, 7, testgen::MakeTestSignal(28 * 40, 2, 22050)};
  std::mt19937 random(3);
  for (const auto& sound : {mono, stereo}) {
    Bytes eas = testgen::MakeEasFile(sound);
    size_t data = eas.size() - testgen::EncodePtData(sound).size();
    // Random data bytes drive the predictor out of 16-bit range, and the ASSERT_NE makes sure
    // clipping changes the result for this input.
    for (size_t at = data; at < eas.size(); ++at) eas[at] = uint8_t(random());
    Bytes bytes(eas.begin() + data, eas.end());
    Bytes wrapped = test::ReferenceBnk(bytes, sound.channels, 28 * 40, false);
    ASSERT_NE(wrapped, test::ReferenceBnk(bytes, sound.channels, 28 * 40, true));
    EXPECT_TRUE(DecodeFile(eas, 64000, false) == wrapped) << sound.channels;
  }
}

TEST(BnkDecoderTest, TruncatedDataEndsTheSoundEarly) {
  testgen::PtSoundSpec sound{2, 22050, 7, testgen::MakeTestSignal(2800, 2, 22050)};
  Bytes eas = testgen::MakeEasFile(sound);
  for (size_t cut : {size_t(0), size_t(1), size_t(31), size_t(1500)}) {
    // The 2800 stereo frames take 100 blocks of 30 = 3000 data bytes. The cut file therefore keeps
    // `cut` data bytes: none, one, one block plus a byte, or 50 blocks.
    Bytes shorter(eas.begin(), eas.begin() + std::ptrdiff_t(eas.size() - 3000 + cut));
    Bytes pcm = DecodeFile(shorter, 64000);
    Bytes data(shorter.begin() + (eas.size() - testgen::EncodePtData(sound).size()), shorter.end());
    EXPECT_TRUE(pcm == test::ReferenceBnk(data, 2, 2800, true)) << cut;
    EXPECT_LT(pcm.size(), 2800u * 4) << cut;
  }
}

TEST(BnkDecoderTest, Times) {
  PtHeader h;
  h.frames = 22050;
  // 22050 frames at the default 22050 Hz give 1000 ms; with a rate of 0 the time is unknown.
  EXPECT_EQ(BnkTimeMs(h), 1000u);
  h.sample_rate = 0;
  EXPECT_EQ(BnkTimeMs(h), common::kUnknown);
}

}  // namespace
}  // namespace kvl::bnkdec
