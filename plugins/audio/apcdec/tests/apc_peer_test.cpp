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
#include <random>
#include <string>
#include <vector>

#include "plugins/audio/apcdec/apc_decoder.h"
#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/frame/tests/ima_reference.h"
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
  Bytes pcm, out(8192);
  while (uint32_t n = DecodeApc(state, source, out.data(), uint32_t(out.size()), {})) {
    pcm.insert(pcm.end(), out.begin(), out.begin() + n);
  }
  return pcm;
}

Bytes DecodeWithFfmpeg(const Bytes& file, const std::string& name) {
  auto dir = std::filesystem::temp_directory_path();
  auto in = dir / (name + ".apc");
  auto out = dir / (name + ".raw");
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  std::string command = "ffmpeg -nostdin -v fatal -y -f apc -i '" + in.string() + "' -f s16le -acodec pcm_s16le '" +
                        out.string() + "'";
  Bytes pcm;
  if (std::system(command.c_str()) == 0) {
    std::ifstream result(out, std::ios::binary);
    pcm.assign(std::istreambuf_iterator<char>(result), std::istreambuf_iterator<char>());
  }
  std::filesystem::remove(in);
  std::filesystem::remove(out);
  return pcm;
}

Bytes RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& x : b) x = uint8_t(rng());
  return b;
}

TEST(ApcDecoderPeer, DiffersFromFfmpegOnlyByItsRoundedMultiply) {
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg not installed";
  testgen::ApcFileSpec mono{1, 22050, {-300, 0}, "1.20", std::nullopt};
  testgen::ApcFileSpec stereo{2, 44100, {1000, -2000}, "1.20", std::nullopt};
  const struct {
    const char* name;
    testgen::ApcFileSpec spec;
    Bytes file;
  } cases[] = {
      {"kvl_apc_peer_signal_mono", mono, testgen::EncodeApcFile(mono, testgen::MakeTestSignal(22051, 1, 22050))},
      {"kvl_apc_peer_signal_stereo", stereo, testgen::EncodeApcFile(stereo, testgen::MakeTestSignal(20000, 2, 44100))},
      {"kvl_apc_peer_random_stereo", stereo, testgen::MakeApcFile(stereo, RandomBytes(30000, 9))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes data(c.file.begin() + 32, c.file.end());
    Bytes ours = DecodeAll(c.file);
    Bytes peer = DecodeWithFfmpeg(c.file, c.name);
    ASSERT_FALSE(peer.empty());
    test::ImaReference shifts;
    test::ImaReference rounded;
    rounded.multiply_rounding = true;
    auto decode = [&](const test::ImaReference& ref) {
      return test::ImaReference::Pcm16(c.spec.channels == 2 ? ref.Stereo(data, c.spec.initial[0], c.spec.initial[1])
                                                            : ref.Mono(data, false, c.spec.initial[0]));
    };
    EXPECT_TRUE(ours == decode(shifts));
    EXPECT_TRUE(peer == decode(rounded)) << "peer " << peer.size() << " bytes";
    EXPECT_FALSE(ours == peer);  // the rounding shows on real signals
  }
}

}  // namespace
}  // namespace kvl::apcdec
