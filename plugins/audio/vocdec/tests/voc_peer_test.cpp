// Our VOC decoding beside Debian's ffmpeg and sox, when installed, on the
// same files. Where the format's rules here differ from a peer, the test
// says how:
//  - silence blocks: ffmpeg leaves them out; sox 14.4 reads the bytes after
//    a silence block as its samples and loses the chain, so silence is
//    compared with ffmpeg only, with the silent run removed from ours;
//  - a sound block at another rate than the first: we convert it to the
//    first block's rate, ffmpeg passes its samples unchanged and sox refuses
//    the file; compared with ffmpeg up to that block;
//  - sox 14.4 ends the sound at a marker block and refuses an extended
//    block or a new sound block after an old-style sound block (we skip the
//    descriptive blocks and play on), so it reads the files without them.
// The 16-bit files sox writes itself give their one sound block a size 8
// bytes short of the samples that follow; both peers and we play the
// block's declared samples.
#include <gtest/gtest.h>

#include <string>

#include "plugins/audio/vocdec/tests/voc_test_support.h"
#include "tools/testgen/pcm_wave.h"
#include "tools/testgen/peer_tools.h"
#include "tools/testgen/test_signal.h"
#include "tools/testgen/voc_file.h"

namespace kvl::vocdec {
namespace {

using testgen::VocFileWriter;

Bytes Pcm(uint32_t frames, unsigned channels, uint16_t bits, uint32_t seed) {
  return testgen::PcmBytes(testgen::MakeTestSignal(frames, channels, 22050, seed), bits);
}

// The peers' raw output in the file's own sample format.
Bytes Ffmpeg(const Bytes& file, const char* name, uint16_t bits) {
  std::string codec = bits == 16 ? "-f s16le -acodec pcm_s16le" : "-f u8 -acodec pcm_u8";
  return testgen::RunPeer(file, name, "ffmpeg -nostdin -v error -y -f voc -i {in} " + codec + " {out}");
}

Bytes Sox(const Bytes& file, const char* name) {
  return testgen::RunPeer(file, name, "sox -V1 -t voc {in} -t raw {out}");
}

Bytes Ours(const Bytes& file) {
  auto got = DecodeVocFile(file);
  return got ? got->pcm : Bytes{};
}

TEST(VocPeer, SameSamplesAsFfmpegAndSox) {
  if (!testgen::HavePeer("ffmpeg") || !testgen::HavePeer("sox")) GTEST_SKIP() << "ffmpeg or sox not installed";
  Bytes m = Pcm(30000, 1, 8, 1);
  std::span<const uint8_t> ms(m);
  const struct {
    const char* name;
    uint16_t bits;
    bool sox;
    Bytes file;
  } cases[] = {
      {"kvl_peer_voc_8bit_text.voc", 8, true,
       VocFileWriter().Sound(166, 0, ms.first(10000)).Text("Kavrel").Continue(ms.subspan(10000)).Terminator().Bytes()},
      {"kvl_peer_voc_8bit.voc", 8, false,
       VocFileWriter()
           .Sound(166, 0, ms.first(10000))
           .Marker(7)
           .Text("Kavrel")
           .Continue(ms.subspan(10000, 10000))
           .Extended(65536 - 256000000 / 11111, 0, 0)
           .Sound(166, 0, ms.subspan(20000, 5000))
           .NewSound(11111, 8, 1, ms.subspan(25000))
           .Terminator()
           .Bytes()},
      {"kvl_peer_voc_16bit_stereo.voc", 16, true,
       VocFileWriter()
           .NewSound(44100, 16, 2, Pcm(20000, 2, 16, 2))
           .Continue(Pcm(7000, 2, 16, 3))
           .NewSound(44100, 16, 2, Pcm(3000, 2, 16, 4))
           .Terminator()
           .Bytes()},
  };
  for (const auto& c : cases) {
    Bytes ours = Ours(c.file);
    ASSERT_FALSE(ours.empty()) << c.name;
    EXPECT_TRUE(ours == Ffmpeg(c.file, c.name, c.bits)) << c.name << " (ffmpeg)";
    if (c.sox) EXPECT_TRUE(ours == Sox(c.file, c.name)) << c.name << " (sox)";
  }
}

TEST(VocPeer, SilenceAndRateChangesBesideFfmpeg) {
  if (!testgen::HavePeer("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
  Bytes a = Pcm(4000, 2, 16, 5), b = Pcm(3000, 2, 16, 6);
  Bytes silent = VocFileWriter().NewSound(22050, 16, 2, a).Silence(1234, 211).NewSound(22050, 16, 2, b).Terminator().Bytes();
  Bytes ours = Ours(silent);
  // 1234 frames at 22222 Hz are 1224 frames at 22050 Hz.
  size_t silence = 1224 * 4;
  ASSERT_EQ(ours.size(), a.size() + silence + b.size());
  EXPECT_TRUE(std::all_of(ours.begin() + a.size(), ours.begin() + a.size() + silence, [](uint8_t x) { return x == 0; }));
  ours.erase(ours.begin() + a.size(), ours.begin() + a.size() + silence);
  EXPECT_TRUE(ours == Ffmpeg(silent, "kvl_peer_voc_silence.voc", 16));

  Bytes m = Pcm(8000, 1, 8, 7);
  Bytes rates = VocFileWriter().Sound(166, 0, m).Sound(testgen::VocTimeConstant(22222), 0, m).Terminator().Bytes();
  Bytes peer = Ffmpeg(rates, "kvl_peer_voc_rates.voc", 8);
  ours = Ours(rates);
  ASSERT_EQ(peer.size(), 2 * m.size());
  ASSERT_EQ(ours.size(), m.size() + m.size() / 2);
  EXPECT_TRUE(std::equal(m.begin(), m.end(), peer.begin()) && std::equal(m.begin(), m.end(), ours.begin()));
}

}  // namespace
}  // namespace kvl::vocdec

namespace kvl::vocdec {
namespace {

TEST(VocPeer, FilesWrittenBySoxPlayAsSoxPlaysThem) {
  if (!testgen::HavePeer("sox")) GTEST_SKIP() << "sox not installed";
  for (int channels : {1, 2}) {
    std::string c = std::to_string(channels);
    Bytes file = testgen::RunPeer({}, "kvl_sox_made.txt",
                                  "sox -V1 -n -r 22050 -c " + c + " -b 16 -t voc {out} synth 0.5 sine 440 sine 650");
    ASSERT_GT(file.size(), 26u + 4 + 12) << channels;
    const uint32_t declared = file[27] | file[28] << 8 | file[29] << 16;
    ASSERT_EQ(file[26], 9);
    ASSERT_EQ(file.size(), 26u + 4 + declared + 8 + 1) << "sox no longer writes the short block size";
    Bytes peer = Sox(file, "kvl_sox_made.voc");
    auto ours = DecodeVocFile(file);
    ASSERT_TRUE(ours) << channels;
    EXPECT_EQ(ours->summary.channels, channels);
    EXPECT_EQ(ours->pcm.size(), declared - 12) << channels;
    EXPECT_TRUE(ours->pcm == peer) << channels << ": " << ours->pcm.size() << " bytes, sox " << peer.size();
    const uint32_t frames = uint32_t(peer.size() / (2 * channels));
    EXPECT_EQ(ours->summary.time_ms, (frames * 1000 + 11025) / 22050) << channels;
  }
}

}  // namespace
}  // namespace kvl::vocdec
