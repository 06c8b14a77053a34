// Cross-check against an independent decoder: Debian's ffmpeg, when
// installed, must produce the same PCM bit for bit (with clipping, its only
// behaviour). Random block bytes exercise every coefficient index and shift
// and drive the predictor into clipping.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/xadec/xa_decoder.h"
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
  Bytes pcm, out(8192);
  while (uint32_t n = DecodeXa(state, source, out.data(), uint32_t(out.size()), true)) {
    pcm.insert(pcm.end(), out.begin(), out.begin() + n);
  }
  return pcm;
}

Bytes DecodeWithFfmpeg(const Bytes& file, const std::string& name) {
  auto dir = std::filesystem::temp_directory_path();
  auto in = dir / (name + ".xa");
  auto out = dir / (name + ".raw");
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  std::string command = "ffmpeg -nostdin -v error -y -f xa -i '" + in.string() + "' -f s16le -acodec pcm_s16le '" +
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

Bytes RandomBlocks(size_t count, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(count);
  for (auto& x : b) x = uint8_t(rng());
  return b;
}

TEST(XaDecoderPeer, MatchesFfmpegBitForBit) {
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg not installed";
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"kvl_peer_random_mono", testgen::MakeXaFile({false, 1, 22050, std::nullopt}, RandomBlocks(15 * 700, 1))},
      {"kvl_peer_random_stereo", testgen::MakeXaFile({true, 2, 44100, std::nullopt}, RandomBlocks(30 * 700, 2))},
      {"kvl_peer_signal_stereo",
       testgen::EncodeXaFile({false, 2, 22050, std::nullopt}, testgen::MakeTestSignal(22050, 2, 22050))},
  };
  for (const auto& c : cases) {
    Bytes ours = DecodeAll(c.file);
    ASSERT_FALSE(ours.empty()) << c.name;
    EXPECT_TRUE(ours == DecodeWithFfmpeg(c.file, c.name)) << c.name;
  }
}

}  // namespace
}  // namespace kvl::xadec
