// Our MVE soundtrack decoding beside Debian's ffmpeg, when installed, on the
// same movies: stored 8- and 16-bit and DPCM-coded, mono and stereo. The
// test movies hold one audio data opcode per chunk (ffmpeg plays only the
// last one of a chunk) and coded samples that never leave the 16-bit range
// (ffmpeg clips a sum that does; the format's decoder here wraps it).
#include <gtest/gtest.h>

#include <string>

#include "plugins/audio/mvedec/tests/mve_test_support.h"
#include "tools/testgen/peer_tools.h"
#include "tools/testgen/test_signal.h"

namespace kvl::mvedec {
namespace {

TEST(MvePeer, SameSamplesAsFfmpeg) {
  if (!testgen::HavePeer("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
  const struct {
    uint16_t channels, bits;
    bool compressed;
  } layouts[] = {{1, 8, false}, {2, 16, false}, {1, 16, true}, {2, 16, true}};
  for (const auto& l : layouts) {
    testgen::MveMovieSpec wanted;
    wanted.channels = l.channels;
    wanted.bits = l.bits;
    wanted.compressed = l.compressed;
    Bytes file = testgen::MakeMveMovie(wanted, testgen::MakeTestSignal(22050 * 2, l.channels, 22050, 9));
    std::string name = "kvl_peer_mve_" + std::to_string(l.channels) + "_" + std::to_string(l.bits) +
                       (l.compressed ? "c" : "") + ".mve";
    std::string codec = l.bits == 16 ? "-f s16le -acodec pcm_s16le" : "-f u8 -acodec pcm_u8";
    Bytes peer = testgen::RunPeer(file, name, "ffmpeg -nostdin -v error -y -i {in} -map 0:a " + codec + " {out}");
    auto ours = DecodeMveFile(file);
    ASSERT_TRUE(ours) << name;
    EXPECT_FALSE(peer.empty()) << name;
    EXPECT_TRUE(*ours == peer) << name << ": " << ours->size() << " bytes, ffmpeg " << peer.size();
  }
}

}  // namespace
}  // namespace kvl::mvedec
