// The native codecs on fixture files against the Windows build: each
// fixture's .wine.pcm is what `kvlcli decode` of the win64 build wrote for
// it under Wine. The fixtures hold the odd cases: a partial block at the
// end (dropped), a step index above 88 (read as 88), Microsoft ADPCM deltas
// that grow past 32 bits, G.711 stereo in blocks of 3 with an odd byte at
// the end, GSM of random bytes. Beside them, ffmpeg where it reads the same:
// Microsoft ADPCM, G.711 and GSM on whole blocks of ordinary data (its IMA
// ADPCM builds the difference by a rounded multiply instead of shifts and
// adds, and it decodes a partial last block).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/frame/tests/ffmpeg_peer.h"
#include "plugins/audio/wavdec/wav_codec_stream.h"
#include "plugins/audio/wavdec/wav_header.h"
#include "tests/support/decode_to_end.h"
#include "tools/testgen/le_bytes.h"

namespace kvl::wavdec {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Fixture(const std::string& name) {
  std::ifstream in(std::string(KVL_WAV_CODEC_FIXTURES) + "/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// An item opened as the plug-in opens it, decoded in calls of `buffer`
// bytes as the host's converter calls Decode.
struct Decoded {
  WavPcmFormat format{};
  Bytes pcm;
  bool opened = false;
};

Decoded DecodeItem(const Bytes& file, uint32_t buffer = 64000) {
  audio::MemoryByteSource source(file);
  Decoded result;
  std::optional<WavHeader> header = ReadWavHeader(source, FmtBody::kWhole);
  if (!header) return result;
  WavCodecRefusal refusal{};
  std::unique_ptr<WavCodecStream> stream = WavCodecStream::Open(header->fmt_body, refusal);
  std::optional<WavChunk> data = FindWavChunk(source, "data");
  if (!stream || !data) return result;
  result.opened = true;
  result.format = stream->Output();
  uint32_t remaining = data->size;
  result.pcm = test::DecodeToEnd(
      buffer, [&](uint8_t* out, uint32_t size) { return source.AtEnd() ? 0 : stream->Decode(source, remaining, out, size); },
      2u * result.format.channels);
  return result;
}

struct FixtureRow {
  const char* name;
  uint32_t rate;
  uint16_t channels;
  bool ffmpeg_reads_the_same;
};

const FixtureRow kFixtures[] = {
    {"ima_mono_partial", 22050, 1, false},     {"ima_stereo_step_index", 44100, 2, false},
    {"msadpcm_mono_partial", 22050, 1, true},  {"msadpcm_stereo", 44100, 2, true},
    {"msadpcm_mono_wrap", 22050, 1, false},    {"alaw_stereo_odd", 8000, 2, true},
    {"mulaw_mono", 8000, 1, true},             {"gsm_partial", 8000, 1, true},
    {"gsm_noise", 8000, 1, false},
};

TEST(WavCodec, DecodesTheFixturesAsTheWindowsBuildDoes) {
  for (const FixtureRow& row : kFixtures) {
    SCOPED_TRACE(row.name);
    Bytes expected = Fixture(std::string(row.name) + ".wine.pcm");
    ASSERT_FALSE(expected.empty());
    // The converter's calls, and the player's larger and a small one: whole
    // blocks each time, so the same bytes.
    for (uint32_t buffer : {64000u, 262144u, 4096u}) {
      Decoded d = DecodeItem(Fixture(std::string(row.name) + ".wav"), buffer);
      ASSERT_TRUE(d.opened);
      EXPECT_EQ(d.format.sample_rate, row.rate);
      EXPECT_EQ(d.format.channels, row.channels);
      EXPECT_EQ(d.format.bits, 16);
      EXPECT_EQ(d.pcm, expected) << "buffer " << buffer;
    }
  }
}

TEST(WavCodecPeer, AgreesWithFfmpegOnWholeBlocks) {
  if (!test::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
  for (const FixtureRow& row : kFixtures) {
    if (!row.ffmpeg_reads_the_same) continue;
    SCOPED_TRACE(row.name);
    Bytes file = Fixture(std::string(row.name) + ".wav");
    Bytes ours = DecodeItem(file).pcm;
    Bytes peer = test::DecodeWithFfmpeg(file, "wav", row.name);
    ASSERT_GE(peer.size(), ours.size());
    peer.resize(ours.size());
    EXPECT_EQ(ours, peer);
  }
}

// A call with room for less than one block's PCM gives nothing and reads
// nothing, as the Windows codecs refuse the size; so does a source that
// has only part of a block left.
TEST(WavCodec, ReadsOnlyWholeBlocksThatFit) {
  Bytes file = Fixture("ima_mono_partial.wav");
  audio::MemoryByteSource source(file);
  std::optional<WavHeader> header = ReadWavHeader(source, FmtBody::kWhole);
  WavCodecRefusal refusal{};
  auto stream = WavCodecStream::Open(header->fmt_body, refusal);
  std::optional<WavChunk> data = FindWavChunk(source, "data");
  uint32_t remaining = data->size;
  Bytes out(4096);
  EXPECT_EQ(stream->Decode(source, remaining, out.data(), 1009), 0u);  // a block is 1010 bytes
  EXPECT_EQ(remaining, data->size);
  EXPECT_EQ(stream->Decode(source, remaining, out.data(), 2500), 2020u);
  EXPECT_EQ(remaining, 100u);
  EXPECT_EQ(stream->Decode(source, remaining, out.data(), 4096), 0u);
  EXPECT_EQ(remaining, 0u);
}

// Microsoft ADPCM with a predictor index beyond the seven pairs: the
// Windows build under Wine then reports the rest of that conversion's PCM
// without writing it (whatever the host's buffer held) and skips its
// blocks. Natively the damaged block is skipped and the blocks after it
// decode.
TEST(WavCodec, SkipsAMicrosoftAdpcmBlockWithAnUnknownPredictor) {
  Bytes file = Fixture("msadpcm_stereo.wav");
  Decoded whole = DecodeItem(file);
  size_t data_start = file.size() - 1024;  // two blocks of 512 bytes end the file
  file[data_start + 1] = 7;                // the first block's right channel
  Decoded damaged = DecodeItem(file);
  ASSERT_EQ(damaged.pcm.size(), whole.pcm.size() / 2);
  EXPECT_TRUE(std::equal(damaged.pcm.begin(), damaged.pcm.end(), whole.pcm.begin() + whole.pcm.size() / 2));
}

// The coefficient pairs a Microsoft ADPCM record lists are not read: the
// Windows codec under Wine decodes with the standard seven whatever the
// record says, and so does ours.
TEST(WavCodec, DecodesMicrosoftAdpcmWithTheStandardCoefficients) {
  Bytes file = Fixture("msadpcm_stereo.wav");
  Decoded standard = DecodeItem(file);
  for (size_t at = 0x2A; at < 0x2A + 28; ++at) file[at] = uint8_t(at * 13);  // the pairs in "fmt "
  EXPECT_EQ(DecodeItem(file).pcm, standard.pcm);
}

TEST(WavCodec, RefusesWhatItCannotRead) {
  Bytes file = Fixture("gsm_partial.wav");
  audio::MemoryByteSource source(file);
  std::optional<WavHeader> header = ReadWavHeader(source, FmtBody::kWhole);
  Bytes body = header->fmt_body;
  body[12] = 64;  // block align
  WavCodecRefusal refusal = WavCodecRefusal::kCannotOpen;
  EXPECT_EQ(WavCodecStream::Open(body, refusal), nullptr);
  EXPECT_EQ(refusal, WavCodecRefusal::kNotSupported);
}

}  // namespace
}  // namespace kvl::wavdec
