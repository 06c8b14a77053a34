// 24/32-bit integer and 32/64-bit float WAVE files as sox and ffmpeg write
// them (plain and WAVE_FORMAT_EXTENSIBLE records, "fact" and "LIST" chunks),
// decoded by our rules beside both peers' 16-bit output:
//  - sox without dither (-D) rounds integers to nearest, halves up, as we
//    do: the samples must be equal. It turns a float into a 32-bit integer
//    first and rounds that again, so a float sample within 2^-31 of a half
//    step may come out one higher: floats are compared within 1;
//  - ffmpeg drops the low bits of integers and rounds floats halves to even:
//    every sample within 1 of ours.
// The peers' sample counts also give the playing time the plug-in reports.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/wavdec/wav_sample_conversion.h"
#include "plugins/audio/wavdec/wav_timing.h"
#include "plugins/common/mul_div.h"
#include "tests/support/decode_to_end.h"
#include "tools/testgen/peer_tools.h"

namespace kvl::wavdec {
namespace {

using Bytes = std::vector<uint8_t>;

struct Decoded {
  uint16_t channels;
  uint32_t rate;
  Bytes pcm;
};

// The data chunk of a file whose samples the plug-in converts, decoded as
// the plug-in decodes it.
std::optional<Decoded> DecodeOurs(const Bytes& file) {
  audio::MemoryByteSource source(file);
  std::optional<WavHeader> header = ReadWavHeader(source, FmtBody::kWhole);
  if (!header) return std::nullopt;
  WavSamples samples = WavSamplesOf(*header);
  std::optional<WavChunk> data = FindWavChunk(source, "data");
  if (samples.path != WavDataPath::kConverted || !data) return std::nullopt;
  const uint16_t channels = header->format.channels;
  uint32_t remaining = data->size;
  Bytes scratch(64000 - 64000 % samples.frame_bytes);
  Bytes pcm = test::DecodeToEnd(
      65536,
      [&](uint8_t* out, uint32_t size) {
        return DecodeConvertedWav({samples.coding, channels}, source, remaining, scratch, out, size);
      },
      2u * channels);
  return Decoded{channels, header->format.sample_rate, pcm};
}

int Sample(const Bytes& pcm, size_t i) { return int16_t(pcm[2 * i] | pcm[2 * i + 1] << 8); }

struct Distance {
  size_t differ = 0;  // samples not equal
  size_t apart = 0;   // samples more than 1 apart
};

Distance Compare(const Bytes& a, const Bytes& b) {
  Distance d;
  for (size_t i = 0; i < a.size() / 2; ++i) {
    int gap = std::abs(Sample(a, i) - Sample(b, i));
    d.differ += gap != 0;
    d.apart += gap > 1;
  }
  return d;
}

TEST(WavSamplesPeer, SoxAgreesExactlyAndFfmpegWithinOne) {
  if (!testgen::HavePeer("ffmpeg") || !testgen::HavePeer("sox")) GTEST_SKIP() << "ffmpeg or sox not installed";
  const std::string sox = "sox -V1 -n -r 22050 -c 2 ";
  const std::string tones = " synth 0.3 sine 440 sine 650";
  // Above full scale in the float files (clipped by us), clipped by the
  // writer in the integer files.
  const std::string ffmpeg =
      "ffmpeg -nostdin -v error -y -f lavfi -i "
      "\"aevalsrc='0.99*sin(440*2*PI*t)|1.2*sin(650*2*PI*t)+0.001*random(0)':s=44100:d=0.3\" ";
  const struct {
    const char* name;
    std::string writer;
    bool floats = false;
  } writers[] = {
      {"sox 24-bit", sox + "-b 24 -t wav {out}" + tones},
      {"sox 24-bit mono", "sox -V1 -n -r 11025 -c 1 -b 24 -t wav {out} synth 0.3 sine 440"},
      {"sox 32-bit", sox + "-b 32 -t wav {out}" + tones},
      {"sox float 32", sox + "-b 32 -e floating-point -t wav {out}" + tones, true},
      {"sox float 64", sox + "-b 64 -e floating-point -t wav {out}" + tones, true},
      {"ffmpeg 24-bit", ffmpeg + "-c:a pcm_s24le -f wav {out}"},
      {"ffmpeg 24-bit 5.1", ffmpeg + "-af 'pan=5.1|c0=c0|c1=c1|c2=c0|c3=c1|c4=c0|c5=c1' -c:a pcm_s24le -f wav {out}"},
      {"ffmpeg 32-bit", ffmpeg + "-c:a pcm_s32le -f wav {out}"},
      {"ffmpeg float 32", ffmpeg + "-c:a pcm_f32le -f wav {out}", true},
      {"ffmpeg float 64", ffmpeg + "-c:a pcm_f64le -f wav {out}", true},
  };
  for (const auto& w : writers) {
    SCOPED_TRACE(w.name);
    Bytes file = testgen::RunPeer({}, "kvl_wav_samples.txt", w.writer);
    ASSERT_GT(file.size(), 100u) << "the writer failed: " << w.writer;
    std::optional<Decoded> ours = DecodeOurs(file);
    ASSERT_TRUE(ours);
    Bytes by_sox = testgen::RunPeer(file, "kvl_wav_samples.wav", "sox -V1 {in} -D -b 16 -e signed -t raw {out}");
    Bytes by_ffmpeg = testgen::RunPeer(
        file, "kvl_wav_samples.wav", "ffmpeg -nostdin -v error -y -i {in} -f s16le -acodec pcm_s16le {out}");
    ASSERT_EQ(ours->pcm.size(), by_sox.size());
    ASSERT_EQ(ours->pcm.size(), by_ffmpeg.size());
    Distance from_sox = Compare(ours->pcm, by_sox);
    Distance from_ffmpeg = Compare(ours->pcm, by_ffmpeg);
    EXPECT_EQ(w.floats ? from_sox.apart : from_sox.differ, 0u) << from_sox.differ << " samples differ from sox's";
    EXPECT_EQ(from_ffmpeg.apart, 0u) << from_ffmpeg.differ << " samples differ from ffmpeg's";
    std::printf("%s: %zu samples, %zu differ from sox, %zu from ffmpeg\n", w.name, ours->pcm.size() / 2,
                from_sox.differ, from_ffmpeg.differ);
    audio::MemoryByteSource source(file);
    uint32_t frames = uint32_t(by_sox.size() / (2 * ours->channels));
    EXPECT_EQ(WavTimeMs(source), common::MulDivRound(1000, frames, ours->rate));
  }
}

}  // namespace
}  // namespace kvl::wavdec
