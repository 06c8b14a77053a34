// Cross-check against an independent decoder: Debian's ffmpeg, when
// installed. Its IMA step rounds a multiply, (2 x magnitude + 1) x step / 8,
// where this decoder adds shifted steps, so the two differ by the bits the
// shifts drop. The test shows that this is the only difference: the plain
// reference with the multiply reproduces ffmpeg sample for sample, and with
// the shifts reproduces this decoder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plugins/audio/apcdec/apc_decoder.h"
#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/frame/tests/ffmpeg_peer.h"
#include "plugins/audio/frame/tests/ima_reference.h"
#include "tests/support/decode_to_end.h"
#include "tools/testgen/apc_file.h"
#include "tools/testgen/test_signal.h"

namespace kvl::apcdec {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes DecodeAll(const Bytes& file) {
  audio::MemoryByteSource source(file);
  std::optional<ApcHeader> header = ReadApcHeader(source, {});
  Bytes buffer(kApcDataBufferSize);
  ApcDecodeState state{};
  StartApcDecode(state, *header, buffer.data());
  return test::DecodeToEnd(8192, [&](uint8_t* out, uint32_t size) { return DecodeApc(state, source, out, size, {}); });
}

TEST(ApcDecoderPeer, DiffersFromFfmpegOnlyByItsRoundedMultiply) {
  if (!test::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg not installed";
  testgen::ApcFileSpec mono{1, 22050, {-300, 0}, "1.20", std::nullopt};
  testgen::ApcFileSpec stereo{2, 44100, {1000, -2000}, "1.20", std::nullopt};
  const struct {
    const char* name;
    testgen::ApcFileSpec form;
    Bytes file;
  } cases[] = {
      {"kvl_apc_peer_signal_mono", mono, testgen::EncodeApcFile(mono, testgen::MakeTestSignal(22051, 1, 22050))},
      {"kvl_apc_peer_signal_stereo", stereo, testgen::EncodeApcFile(stereo, testgen::MakeTestSignal(20000, 2, 44100))},
      {"kvl_apc_peer_random_stereo", stereo, testgen::MakeApcFile(stereo, testgen::RandomBytes(30000, 9))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes data(c.file.begin() + 32, c.file.end());
    Bytes ours = DecodeAll(c.file);
    Bytes peer = test::DecodeWithFfmpeg(c.file, "apc", c.name);
    ASSERT_FALSE(peer.empty());
    test::ImaReference shifts;
    test::ImaReference rounded;
    rounded.multiply_rounding = true;
    auto decode = [&](const test::ImaReference& ref) {
      return test::ImaReference::Pcm16(c.form.channels == 2 ? ref.Stereo(data, c.form.initial[0], c.form.initial[1])
                                                            : ref.Mono(data, false, c.form.initial[0]));
    };
    EXPECT_TRUE(ours == decode(shifts));
    EXPECT_TRUE(peer == decode(rounded)) << "peer " << peer.size() << " bytes";
    EXPECT_FALSE(ours == peer);  // the rounding shows on real signals
  }
}

}  // namespace
}  // namespace kvl::apcdec
