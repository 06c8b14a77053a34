// Cross-check against an independent decoder: Debian's ffmpeg, when
// installed, must produce the same PCM bit for bit (with clipping, its only
// behaviour). Random block bytes exercise every coefficient index and shift
// and drive the predictor into clipping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/frame/tests/ffmpeg_peer.h"
#include "plugins/audio/xadec/xa_decoder.h"
#include "tests/support/decode_to_end.h"
#include "tools/testgen/test_signal.h"
#include "tools/testgen/xa_file.h"

namespace kvl::xadec {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes DecodeAll(const Bytes& file) {
  audio::MemoryByteSource source(file);
  std::optional<XaHeader> header = ReadXaHeader(source, XaChecks{});
  Bytes buffer(XaDataBufferSize(header->channels));
  XaDecodeState state{};
  StartXaDecode(state, *header, buffer.data());
  return test::DecodeToEnd(8192, [&](uint8_t* out, uint32_t size) { return DecodeXa(state, source, out, size, true); });
}

TEST(XaDecoderPeer, MatchesFfmpegBitForBit) {
  if (!test::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg not installed";
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"kvl_peer_random_mono", testgen::MakeXaFile({false, 1, 22050, std::nullopt}, testgen::RandomBytes(15 * 700, 1))},
      {"kvl_peer_random_stereo", testgen::MakeXaFile({true, 2, 44100, std::nullopt}, testgen::RandomBytes(30 * 700, 2))},
      {"kvl_peer_signal_stereo",
       testgen::EncodeXaFile({false, 2, 22050, std::nullopt}, testgen::MakeTestSignal(22050, 2, 22050))},
  };
  for (const auto& c : cases) {
    Bytes ours = DecodeAll(c.file);
    ASSERT_FALSE(ours.empty()) << c.name;
    EXPECT_TRUE(ours == test::DecodeWithFfmpeg(c.file, "xa", c.name)) << c.name;
  }
}

}  // namespace
}  // namespace kvl::xadec
