// The VOC decoder against a plain reading of the format written here from
// its description: every block type, rate conversion, silence, 16-bit
// stereo, any host buffer size, seeking, and damaged chains.
#include <gtest/gtest.h>

#include <cstring>

#include "plugins/audio/vocdec/tests/voc_test_support.h"
#include "tools/testgen/pcm_wave.h"
#include "tools/testgen/test_signal.h"
#include "tools/testgen/voc_file.h"

namespace kvl::vocdec {
namespace {

using testgen::VocFileWriter;

// a * b / c, rounded half up.
uint64_t Scale(uint64_t a, uint64_t b, uint64_t c) { return (a * b + c / 2) / c; }

uint32_t Le(const Bytes& f, size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v |= uint32_t(f[at + i]) << (8 * i);
  return v;
}

// The reference: walks the blocks of a well-formed file and writes what the
// format says is heard: sound at the first sound block's rate (other rates
// converted, output frame k taken from input frame k * in / out), silence
// of length frames at its own rate, descriptive blocks skipped, bytes of an
// incomplete frame at a block's end dropped.
Bytes ReferencePcm(const Bytes& f) {
  size_t at = Le(f, 20, 2);
  uint32_t out_rate = 0, rate = 0, frame = 0, bits = 8;
  Bytes pcm;
  auto sound = [&](size_t from, size_t count) {
    size_t frames = count / frame;
    uint64_t out_frames = rate == out_rate ? frames : Scale(frames, out_rate, rate);
    for (uint64_t k = 0; k < out_frames; ++k) {
      uint64_t i = rate == out_rate ? k : std::min<uint64_t>(Scale(k, rate, out_rate), frames - 1);
      pcm.insert(pcm.end(), f.begin() + from + i * frame, f.begin() + from + (i + 1) * frame);
    }
  };
  while (at < f.size() && f[at] != 0) {
    uint8_t type = f[at];
    uint32_t size = Le(f, at + 1, 3);
    size_t body = at + 4;
    if (type == 1) {
      rate = 1000000 / (256 - f[body]);
      if (out_rate == 0) out_rate = rate, frame = 1;
      sound(body + 2, size - 2);
    } else if (type == 2) {
      sound(body, size);
    } else if (type == 3) {
      rate = 1000000 / (256 - f[body + 2]);
      uint64_t frames = Scale(Le(f, body, 2) + 1, out_rate, rate);
      pcm.insert(pcm.end(), frames * frame, bits == 16 ? 0 : 0x80);
    } else if (type == 9) {
      rate = Le(f, body, 4);
      if (out_rate == 0) out_rate = rate, bits = f[body + 4], frame = bits / 8 * f[body + 5];
      sound(body + 12, size - 12);
    }
    at = body + size;
  }
  return pcm;
}

Bytes Pcm(uint32_t frames, unsigned channels, uint16_t bits, uint32_t seed = 1) {
  return testgen::PcmBytes(testgen::MakeTestSignal(frames, channels, 22050, seed), bits);
}

Bytes Stereo16Voc() {
  Bytes a = Pcm(3001, 2, 16), b = Pcm(777, 2, 16, 2);
  b.push_back(0x11);  // a stray byte: less than a frame at the block's end
  return VocFileWriter()
      .NewSound(22050, 16, 2, a)
      .Silence(500, 256 - 1000000 / 22050)
      .Continue(b)
      .NewSound(11025, 16, 2, Pcm(1200, 2, 16, 3))
      .Silence(100, 166)
      .Terminator()
      .Bytes();
}

Bytes ConvertingVoc() {
  // 11111 Hz output; a block at 22222 Hz loses every other frame, one at
  // 8000 Hz repeats frames. Blocks larger than the conversion buffer.
  return VocFileWriter()
      .Sound(166, 0, Pcm(5000, 1, 8))
      .Sound(testgen::VocTimeConstant(22222), 0, Pcm(150001, 1, 8, 2))
      .Continue(Pcm(999, 1, 8, 3))
      .Sound(testgen::VocTimeConstant(8000), 0, Pcm(90000, 1, 8, 4))
      .Terminator()
      .Bytes();
}

TEST(VocDecoder, MatchesTheReferenceForEveryBufferSize) {
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"every block type", testgen::MakeEveryBlockVoc(20000)},
      {"16-bit stereo with silence", Stereo16Voc()},
      {"rate conversion both ways", ConvertingVoc()},
  };
  for (const auto& c : cases) {
    Bytes expected = ReferencePcm(c.file);
    ASSERT_FALSE(expected.empty()) << c.name;
    for (uint32_t block : {65536u, 4000u, 1001u, 4u}) {
      auto got = DecodeVocFile(c.file, block);
      ASSERT_TRUE(got) << c.name;
      EXPECT_TRUE(got->pcm == expected) << c.name << ", buffer " << block << ": " << got->pcm.size() << " bytes, "
                                        << expected.size() << " expected";
    }
  }
}

TEST(VocDecoder, EveryBlockTypeIsPlayedOrSkippedAsTheFormatSays) {
  // 11111 Hz from time constant 166; silence at 0x80 for 8-bit sound.
  Bytes s = Pcm(100, 1, 8);
  Bytes file = VocFileWriter().Sound(166, 0, s).Marker(3).Silence(10, 166).Text("t").Continue(s).Terminator().Bytes();
  auto got = DecodeVocFile(file);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->summary.rate, 11111u);
  Bytes expected = s;
  expected.insert(expected.end(), 10, 0x80);
  expected.insert(expected.end(), s.begin(), s.end());
  EXPECT_EQ(got->pcm, expected);
}

TEST(VocDecoder, SilenceLastsItsFramesInEveryFormat) {
  // 16-bit stereo: 250 frames of silence are 1000 zero bytes.
  Bytes file = VocFileWriter().NewSound(11111, 16, 2, Pcm(10, 2, 16)).Silence(250, 166).Terminator().Bytes();
  auto got = DecodeVocFile(file);
  ASSERT_TRUE(got);
  ASSERT_EQ(got->pcm.size(), 40u + 1000u);
  EXPECT_TRUE(std::all_of(got->pcm.begin() + 40, got->pcm.end(), [](uint8_t b) { return b == 0; }));
  // A silence at the end of a chain without terminator is played whole.
  Bytes open_end = VocFileWriter().Sound(166, 0, Pcm(10, 1, 8)).Silence(70000 / 2, 166).Bytes();
  got = DecodeVocFile(open_end, 4096);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->pcm.size(), 10u + 35000u);
}

TEST(VocDecoder, BlocksWithoutAWholeFrameDoNotEndPlayback) {
  Bytes a = Pcm(50, 2, 16), b = Pcm(60, 2, 16, 2);
  Bytes file = VocFileWriter()
                   .NewSound(22050, 16, 2, a)
                   .Continue(Bytes{1, 2, 3})  // less than one frame
                   .Sound(166, 0, {})         // a sound block without samples
                   .Continue(b)
                   .Terminator()
                   .Bytes();
  auto got = DecodeVocFile(file, 4096);
  ASSERT_TRUE(got);
  Bytes expected = a;
  // The empty type 1 block sets 11111 Hz: the last block is converted.
  auto tail = ReferencePcm(VocFileWriter().NewSound(22050, 16, 2, {}).Sound(166, 0, {}).Continue(b).Terminator().Bytes());
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_EQ(got->pcm, expected);
}

TEST(VocDecoder, SeekLandsInTheBlockOfTheTime) {
  Bytes a = Pcm(11111, 1, 8), b = Pcm(22222, 1, 8, 2);
  Bytes file = VocFileWriter().Sound(166, 0, a).Silence(11111, 166).Continue(b).Terminator().Bytes();
  auto whole = DecodeVocFile(file);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->summary.time_ms, 1000u + 1000u + 2000u);
  const struct {
    uint32_t ms;
    size_t skipped;  // bytes of the whole output before the seek point
  } cases[] = {
      {0, 0}, {500, 5556}, {1000, 11111}, {1500, 11111 + 5555}, {2250, 22222 + 2778}, {3999, 22222 + 22211},
  };
  for (const auto& c : cases) {
    auto got = DecodeVocFile(file, 3000, c.ms);
    ASSERT_TRUE(got);
    ASSERT_EQ(got->pcm.size(), whole->pcm.size() - c.skipped) << c.ms;
    EXPECT_TRUE(std::equal(got->pcm.begin(), got->pcm.end(), whole->pcm.begin() + c.skipped)) << c.ms;
  }
  // Past the end nothing changes.
  auto past = DecodeVocFile(file, 3000, 4000);
  EXPECT_EQ(past->pcm, whole->pcm);
}

TEST(VocDecoder, SeekToZeroKeepsALeadingSilenceAsDecodingFromTheStartDoes) {
  Bytes file = VocFileWriter().Silence(300, 166).Sound(166, 0, Pcm(100, 1, 8)).Terminator().Bytes();
  auto plain = DecodeVocFile(file);
  auto seeked = DecodeVocFile(file, 65536, 0);
  ASSERT_TRUE(plain && seeked);
  EXPECT_EQ(plain->pcm.size(), 400u);
  EXPECT_EQ(seeked->pcm, plain->pcm);
  EXPECT_EQ(plain->summary.time_ms, 27u + 9u);
}

TEST(VocDecoder, ALeadingSilenceCountsInTheTimeAndInSeeks) {
  // 0.5 s or 1 s of silence, then 1 s of sound; the silence at the sound's
  // rate or at another one.
  const struct {
    const char* name;
    Bytes file;
    uint32_t rate;
    uint32_t frame_size;
    uint32_t time_ms;
  } cases[] = {
      {"8-bit mono at one rate", VocFileWriter().Silence(5000, 156).Sound(156, 0, Pcm(10000, 1, 8)).Terminator().Bytes(),
       10000, 1, 1500},
      {"16-bit stereo, silence at 11111 Hz",
       VocFileWriter().Silence(11111, 166).NewSound(22050, 16, 2, Pcm(22050, 2, 16)).Terminator().Bytes(), 22050, 4,
       2000},
  };
  for (const auto& c : cases) {
    auto whole = DecodeVocFile(c.file, 3000);
    ASSERT_TRUE(whole) << c.name;
    EXPECT_EQ(whole->summary.time_ms, c.time_ms) << c.name;
    const uint64_t frames = whole->pcm.size() / c.frame_size;
    EXPECT_NEAR(double(frames) * 1000 / c.rate, c.time_ms, 1.0) << c.name;
    for (uint32_t ms : {250u, 499u, 500u, 750u, 1250u}) {
      auto got = DecodeVocFile(c.file, 3000, ms);
      ASSERT_TRUE(got) << c.name;
      const uint64_t skipped = (whole->pcm.size() - got->pcm.size()) / c.frame_size;
      EXPECT_NEAR(double(skipped), double(ms) * c.rate / 1000, 1.0) << c.name << " at " << ms;
      EXPECT_TRUE(std::equal(got->pcm.begin(), got->pcm.end(), whole->pcm.end() - got->pcm.size()))
          << c.name << " at " << ms;
    }
  }
}

TEST(VocDecoder, SeekAlignsToTheFrameOfANewSoundBlock) {
  Bytes a = Pcm(10000, 2, 16);
  Bytes file = VocFileWriter().NewSound(10000, 16, 2, a).Terminator().Bytes();
  auto got = DecodeVocFile(file, 65536, 333);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->pcm.size(), a.size() - 3330 * 4);
  EXPECT_TRUE(std::equal(got->pcm.begin(), got->pcm.end(), a.begin() + 3330 * 4));
}

TEST(VocDecoder, SeekLandsOnAFrameForEveryChannelCountAndWidth) {
  for (uint8_t bits : {8, 16}) {
    for (uint8_t channels = 1; channels <= 8; ++channels) {
      const uint32_t frame_size = bits / 8 * channels;
      Bytes pcm = Pcm(8000, channels, bits, channels);
      Bytes file = VocFileWriter().NewSound(8000, bits, channels, pcm).Terminator().Bytes();
      auto got = DecodeVocFile(file, 4096, 500);
      ASSERT_TRUE(got);
      EXPECT_TRUE(got->pcm == Bytes(pcm.begin() + 4000 * frame_size, pcm.end()))
          << channels << " x " << int(bits) << " bits: " << got->pcm.size() << " bytes";
    }
  }
}

TEST(VocDecoder, TruncatedAndPackedDataEndsTheOutput) {
  Bytes file = VocFileWriter().Sound(166, 0, Pcm(1000, 1, 8)).Terminator().Bytes();
  file.resize(26 + 4 + 2 + 600);
  auto got = DecodeVocFile(file);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->pcm.size(), 600u);
  Bytes packed = VocFileWriter().Sound(166, 1, Pcm(100, 1, 8)).Terminator().Bytes();
  got = DecodeVocFile(packed);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->summary.packing, 1);
  EXPECT_TRUE(got->pcm.empty());
}

}  // namespace
}  // namespace kvl::vocdec
