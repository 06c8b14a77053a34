// The samples the WAV plug-in converts to 16-bit PCM itself: which formats
// take that path, the rounding of each coding at its edges, and the decode
// loop under short reads, small buffers and data cut inside a frame.
#include "plugins/audio/wavdec/wav_sample_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/wavdec/wav_sample_format.h"
#include "tests/support/decode_to_end.h"
#include "tools/testgen/pcm_wave.h"
#include "tools/testgen/riff_builder.h"
#include "tools/testgen/test_signal.h"

namespace kvl::wavdec {
namespace {

using Bytes = std::vector<uint8_t>;
using testgen::ExtensibleFormatBody;
using testgen::WaveFormatBody;
using Coding = WavSampleCoding;

// The expectations map NaN to 0 and the infinities to the 16-bit limits, 32767 and -32768.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Converts one stored sample with a count of 1 and rebuilds the signed value from the two
// little-endian output bytes. stored must hold at least one sample of the coding's width.
int16_t ConvertOne(Coding coding, const Bytes& stored) {
  uint8_t out[2];
  ConvertWavSamples(coding, stored.data(), 1, out);
  return int16_t(out[0] | out[1] << 8);
}

// One sample in width bytes from the test generator; Float makes a 4- or 8-byte float the same
// way.
Bytes Int(int32_t v, unsigned width) { return testgen::IntegerSampleBytes(std::vector<int32_t>{v}, width); }
Bytes Float(double v, unsigned width) { return testgen::FloatSampleBytes(std::vector<double>{v}, width); }

// Expected values follow round to nearest, halves up, then a limit to the 16-bit range. For 24-bit
// input that is floor((v + 128) / 256): 128 gives 1, -128 gives 0, -129 gives -1, -384 gives -1,
// and 0x7FFF80 gives 32768, limited to 32767. 32-bit input uses 32768 and 65536 in place of 128
// and 256. Floats are scaled by 32768 first, so 1.0 gives 32768 and is limited, while -1.0 gives
// -32768 exactly.
TEST(WavSampleConversion, RoundsToTheNearest16BitValueHalvesUpAndLimits) {
  // The f64 case 0.49999999999999994 / 32768 must give 0. Scaling back by 32768 is exact, but
  // adding 0.5 to 0.49999999999999994 in double rounds to 1.0, so adding a half and flooring in
  // double would give 1 here.
  const struct {
    const char* name;
    Coding coding;
    Bytes stored;
    int16_t expected;
  } cases[] = {
      {"24: zero", Coding::kInt24, Int(0, 3), 0},
      {"24: below half", Coding::kInt24, Int(127, 3), 0},
      {"24: half rounds up", Coding::kInt24, Int(128, 3), 1},
      {"24: negative half rounds up", Coding::kInt24, Int(-128, 3), 0},
      {"24: below negative half", Coding::kInt24, Int(-129, 3), -1},
      {"24: 1.5 steps", Coding::kInt24, Int(384, 3), 2},
      {"24: -1.5 steps", Coding::kInt24, Int(-384, 3), -1},
      {"24: top below half", Coding::kInt24, Int(0x7FFF7F, 3), 32767},
      {"24: top half limited", Coding::kInt24, Int(0x7FFF80, 3), 32767},
      {"24: full scale", Coding::kInt24, Int(0x7FFFFF, 3), 32767},
      {"24: negative full scale", Coding::kInt24, Int(-0x800000, 3), -32768},
      {"24: negative full scale + half", Coding::kInt24, Int(-0x7FFF80, 3), -32767},
      {"32: below half", Coding::kInt32, Int(32767, 4), 0},
      {"32: half rounds up", Coding::kInt32, Int(32768, 4), 1},
      {"32: negative half rounds up", Coding::kInt32, Int(-32768, 4), 0},
      {"32: below negative half", Coding::kInt32, Int(-32769, 4), -1},
      {"32: top half limited", Coding::kInt32, Int(0x7FFF8000, 4), 32767},
      {"32: full scale", Coding::kInt32, Int(INT32_MAX, 4), 32767},
      {"32: negative full scale", Coding::kInt32, Int(INT32_MIN, 4), -32768},
      {"f32: zero", Coding::kFloat32, Float(0.0, 4), 0},
      {"f32: negative zero", Coding::kFloat32, Float(-0.0, 4), 0},
      {"f32: 1.0 limited", Coding::kFloat32, Float(1.0, 4), 32767},
      {"f32: -1.0", Coding::kFloat32, Float(-1.0, 4), -32768},
      {"f32: half a step rounds up", Coding::kFloat32, Float(0.5 / 32768, 4), 1},
      {"f32: minus half a step rounds up", Coding::kFloat32, Float(-0.5 / 32768, 4), 0},
      {"f32: -1.5 steps", Coding::kFloat32, Float(-1.5 / 32768, 4), -1},
      {"f32: just below the top", Coding::kFloat32, Float(32766.5 / 32768, 4), 32767},
      {"f32: over full scale clipped", Coding::kFloat32, Float(2.0, 4), 32767},
      {"f32: under full scale clipped", Coding::kFloat32, Float(-2.0, 4), -32768},
      {"f32: infinity", Coding::kFloat32, Float(kInf, 4), 32767},
      {"f32: minus infinity", Coding::kFloat32, Float(-kInf, 4), -32768},
      {"f32: NaN", Coding::kFloat32, Float(kNaN, 4), 0},
      {"f32: denormal", Coding::kFloat32, Float(1e-40, 4), 0},
      {"f64: just under half a step", Coding::kFloat64, Float(0.49999999999999994 / 32768, 8), 0},
      {"f64: half a step", Coding::kFloat64, Float(0.5 / 32768, 8), 1},
      {"f64: huge", Coding::kFloat64, Float(1e300, 8), 32767},
      {"f64: NaN", Coding::kFloat64, Float(-kNaN, 8), 0},
      {"f64: -32767.5 steps", Coding::kFloat64, Float(-32767.5 / 32768, 8), -32767},
  };
  for (const auto& c : cases) EXPECT_EQ(ConvertOne(c.coding, c.stored), c.expected) << c.name;
}

// A 24-bit value held exactly by a 32-bit integer (shifted) or a float
// becomes the same 16-bit value in every coding.
TEST(WavSampleConversion, EveryCodingOfOneValueGivesOneResult) {
  // Steps by 499 across the whole 24-bit range, about 33,600 values. Every v * 256 fits an int32,
  // and v / 2^23 is exact in both float widths because |v| needs at most 24 bits. So all four
  // codings carry the same value.
  for (int32_t v = -0x800000; v <= 0x7FFFFF; v += 499) {
    int16_t from24 = ConvertOne(Coding::kInt24, Int(v, 3));
    // ASSERT stops at the first mismatch and reports v.
    ASSERT_EQ(ConvertOne(Coding::kInt32, Int(v * 256, 4)), from24) << v;
    ASSERT_EQ(ConvertOne(Coding::kFloat32, Float(v / 8388608.0, 4)), from24) << v;
    ASSERT_EQ(ConvertOne(Coding::kFloat64, Float(v / 8388608.0, 8)), from24) << v;
  }
}

// A fmt chunk followed by 48 data bytes, a whole number of frames for every frame size in the
// table below.
Bytes Wave(Bytes fmt) { return testgen::RiffBuilder().Chunk("fmt ", fmt).Chunk("data", Bytes(48)).Finish(); }

// Rows cover the three paths. 8- and 16-bit PCM stay kPcm; 24/32-bit integers and 32/64-bit floats
// become kConverted; 16-bit float, ADPCM and unrecognised extensible records go to kCodec. The
// frame size is channels times bytes per sample, not the block align: the stereo 24-bit row with a
// block align of 2 still expects 6, and the six-channel 32-bit row expects 24. 20 valid bits in a
// 24-bit container still expect kInt24.
TEST(WavSamplesOf, ConvertsWideIntegersAndFloatsOnlyAndSeesThroughExtensible) {
  // Replaces the tail the builder would otherwise write, giving the foreign-GUID row that must
  // fall to kCodec.
  const uint8_t foreign_tail[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // Cut to 30 bytes: the 18-byte base plus 12 stated extra bytes. After the 2-byte valid bits and
  // 4-byte channel mask, those 12 bytes stop 6 bytes into the 16-byte sub-format GUID.
  Bytes short_extensible = ExtensibleFormatBody(1, 2, 8000, 24, 24);
  short_extensible.resize(30);
  short_extensible[16] = 12;  // extra size: the record stops before the GUID
  const struct {
    const char* name;
    Bytes fmt;
    WavDataPath path;
    // Checked only on kConverted rows; other rows leave it default.
    Coding coding;  // kConverted only
    // Expected frame_bytes, checked unless the path is kCodec; codec rows carry 0.
    uint32_t frame;
  } cases[] = {
      {"PCM 8", WaveFormatBody(1, 2, 8000, 16000, 2, 8), WavDataPath::kPcm, {}, 2},
      {"PCM 16", WaveFormatBody(1, 2, 8000, 32000, 4, 16), WavDataPath::kPcm, {}, 4},
      {"PCM 24", WaveFormatBody(1, 2, 8000, 48000, 6, 24), WavDataPath::kConverted, Coding::kInt24, 6},
      {"PCM 32", WaveFormatBody(1, 1, 8000, 32000, 4, 32), WavDataPath::kConverted, Coding::kInt32, 4},
      {"float 32", WaveFormatBody(3, 2, 8000, 64000, 8, 32), WavDataPath::kConverted, Coding::kFloat32, 8},
      {"float 64", WaveFormatBody(3, 1, 8000, 64000, 8, 64), WavDataPath::kConverted, Coding::kFloat64, 8},
      {"float 16: codec", WaveFormatBody(3, 1, 8000, 16000, 2, 16), WavDataPath::kCodec, {}, 0},
      {"IMA ADPCM: codec", WaveFormatBody(0x11, 1, 8000, 4055, 256, 4, Bytes{0xF9, 0x01}), WavDataPath::kCodec, {}, 0},
      {"stereo frame of a mono block align", WaveFormatBody(1, 2, 8000, 16000, 2, 24), WavDataPath::kConverted,
       Coding::kInt24, 6},
      {"extensible PCM 16", ExtensibleFormatBody(1, 2, 8000, 16, 16), WavDataPath::kPcm, {}, 4},
      {"extensible PCM 24 of 20 valid bits", ExtensibleFormatBody(1, 2, 8000, 24, 20), WavDataPath::kConverted,
       Coding::kInt24, 6},
      {"extensible PCM 32", ExtensibleFormatBody(1, 6, 8000, 32, 32), WavDataPath::kConverted, Coding::kInt32, 24},
      {"extensible float 32", ExtensibleFormatBody(3, 2, 8000, 32, 32), WavDataPath::kConverted,
       Coding::kFloat32, 8},
      {"extensible float 64", ExtensibleFormatBody(3, 1, 8000, 64, 64), WavDataPath::kConverted,
       Coding::kFloat64, 8},
      {"extensible of a foreign GUID", ExtensibleFormatBody(1, 2, 8000, 24, 24, foreign_tail), WavDataPath::kCodec,
       {}, 0},
      {"extensible without its GUID", short_extensible, WavDataPath::kCodec, {}, 0},
  };
  for (const auto& c : cases) {
    Bytes file = Wave(c.fmt);
    audio::MemoryByteSource source(file);
    std::optional<WavHeader> header = ReadWavHeader(source, FmtBody::kWhole);
    ASSERT_TRUE(header) << c.name;
    WavSamples samples = WavSamplesOf(*header);
    EXPECT_EQ(samples.path, c.path) << c.name;
    if (c.path == WavDataPath::kConverted) {
      EXPECT_EQ(samples.coding, c.coding) << c.name;
    }
    if (c.path != WavDataPath::kCodec) {
      EXPECT_EQ(samples.frame_bytes, c.frame) << c.name;
    }
  }
}

// Stereo 24-bit samples that are a test signal shifted up by 8 bits with
// low bytes below one half: they decode to the signal itself.
struct SignalData {
  // The generator's 16-bit signal, which is also the expected decode.
  std::vector<int16_t> signal;
  Bytes stored;
};

// Each stored value is the signal sample times 256 plus i * 37 % 128. That low byte runs from 0 to
// 127, below the half step of 128, so rounding returns the signal sample: for i = 4 the low byte
// is 148 % 128 = 20.
SignalData Signal24(size_t frames) {
  SignalData d{testgen::MakeTestSignal(frames, 2, 22050), {}};
  std::vector<int32_t> wide;
  for (size_t i = 0; i < d.signal.size(); ++i) wide.push_back(d.signal[i] * 256 + int32_t(i * 37 % 128));
  d.stored = testgen::IntegerSampleBytes(wide, 3);
  return d;
}

// The 16-bit PCM bytes the decoder must produce for a signal.
Bytes AsBytes(const std::vector<int16_t>& samples) { return testgen::PcmBytes(samples, 16); }

// Frames are 6 stored bytes and 4 decoded bytes for stereo 24-bit. Every case must yield exactly
// the whole frames present, whatever sizes the output buffer, scratch and reads take: 1001 bytes
// fits 250 frames with one byte spare, 7 bytes of scratch hold one stored frame, and a 4-byte
// buffer holds one decoded frame.
TEST(DecodeConvertedWav, DeliversWholeFramesWhateverTheReadsAndBuffers) {
  const SignalData d = Signal24(3001);
  Bytes cut = d.stored;
  cut.resize(cut.size() - 7);  // the last frame and one byte of the one before
  Bytes expected_cut = AsBytes(d.signal);
  // The cut leaves 2999 whole frames, so two decoded frames (8 bytes) drop from the expectation:
  // the removed frame and the one left a byte short.
  expected_cut.resize(expected_cut.size() - 8);
  const struct {
    const char* name;
    const Bytes& data;
    const Bytes expected;
    // Output buffer size per call, handed to DecodeToEnd.
    uint32_t block;
    size_t scratch;
    // Passed to LimitReadsTo; the short-reads case uses 5, less than one 6-byte frame.
    uint32_t read_limit;
  } cases[] = {
      {"large buffers", d.stored, AsBytes(d.signal), 65536, 64000, 0},
      {"odd buffer", d.stored, AsBytes(d.signal), 1001, 64000, 0},
      {"one frame of scratch", d.stored, AsBytes(d.signal), 4096, 7, 0},
      {"short reads", d.stored, AsBytes(d.signal), 4096, 600, 5},
      {"buffer of one frame", d.stored, AsBytes(d.signal), 4, 64000, 0},
      {"data cut inside a frame", cut, expected_cut, 1000, 64000, 0},
  };
  for (const auto& c : cases) {
    audio::MemoryByteSource source(c.data);
    source.LimitReadsTo(c.read_limit);
    // Starts at the full stored size even for the cut data, so in that case the end of the source,
    // not remaining, ends the decode.
    uint32_t remaining = uint32_t(d.stored.size());
    Bytes scratch(c.scratch);
    Bytes got = test::DecodeToEnd(
        c.block,
        [&](uint8_t* out, uint32_t size) {
          return DecodeConvertedWav({Coding::kInt24, 2}, source, remaining, scratch, out, size);
        },
        4);
    // Compares with == so a failure reports the two sizes rather than printing whole byte vectors.
    EXPECT_TRUE(got == c.expected) << c.name << ": " << got.size() << " bytes of " << c.expected.size();
  }
}

// A LIST chunk follows the data, so only remaining keeps the decoder from taking those bytes as
// samples.
TEST(DecodeConvertedWav, StopsAtTheDataEndAndCountsWhatItRead) {
  const SignalData d = Signal24(100);
  Bytes followed = d.stored;
  followed.insert(followed.end(), {'L', 'I', 'S', 'T', 4, 0, 0, 0, 1, 2, 3, 4});
  audio::MemoryByteSource source(followed);
  uint32_t remaining = 600;  // 100 frames
  Bytes scratch(64000), out(65536);
  // An output of 3 bytes cannot take one 4-byte decoded frame, so the call returns 0.
  EXPECT_EQ(DecodeConvertedWav({Coding::kInt24, 2}, source, remaining, scratch, out.data(), 3), 0u);
  EXPECT_EQ(remaining, 600u);  // nothing read for a buffer smaller than a frame
  // All 100 frames, 4 bytes each, come out in one call. remaining falls to 0 and the source stops
  // at 600, before the LIST header.
  EXPECT_EQ(DecodeConvertedWav({Coding::kInt24, 2}, source, remaining, scratch, out.data(), 65536), 400u);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(source.Tell(), 600u);
  // With nothing remaining the call returns 0; a call stating 0 channels also returns 0.
  EXPECT_EQ(DecodeConvertedWav({Coding::kInt24, 2}, source, remaining, scratch, out.data(), 65536), 0u);
  EXPECT_EQ(DecodeConvertedWav({Coding::kInt24, 0}, source, remaining, scratch, out.data(), 65536), 0u);
}

}  // namespace
}  // namespace kvl::wavdec
