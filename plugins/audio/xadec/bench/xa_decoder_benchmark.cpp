// XA decoding speed in PCM bytes delivered per second, on one core:
//  - XaDecoder: the plug-in's decoder reading from memory into a 64 KB
//    buffer, as the player calls it;
//  - EaXaBlocks: the block decoder alone;
//  - FfmpegPeer: Debian's ffmpeg decoding the same file to its null output
//    (a separate process, timed whole; FfmpegStartup is the same run on a
//    file of one block, i.e. its fixed cost).
#include <benchmark/benchmark.h>

#include <vector>

#include "plugins/audio/frame/bench/ffmpeg_benchmark.h"
#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/xadec/xa_decoder.h"
#include "tools/testgen/ea_xa_encoder.h"
#include "tools/testgen/test_signal.h"
#include "tools/testgen/xa_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kChannels = 2;
constexpr uint32_t kRate = 44100;
constexpr size_t kRepeats = 60;  // 10 s of encoded signal, repeated: 10 minutes

// Ten seconds of the test signal, encoded once and repeated; the decoder's
// work does not depend on the values.
const Bytes& BlockData() {
  static const Bytes data = [] {
    Bytes piece = kvl::testgen::EncodeEaXa(kvl::testgen::MakeTestSignal(kRate * 10, kChannels, kRate), kChannels);
    Bytes all;
    for (size_t i = 0; i < kRepeats; ++i) all.insert(all.end(), piece.begin(), piece.end());
    return all;
  }();
  return data;
}

const Bytes& File() {
  static const Bytes file = kvl::testgen::MakeXaFile({true, kChannels, kRate, std::nullopt}, BlockData());
  return file;
}

size_t PcmBytes() { return BlockData().size() / (15 * kChannels) * 56 * kChannels; }

void XaDecoder(benchmark::State& state) {
  const Bytes& file = File();
  Bytes buffer(kvl::xadec::XaDataBufferSize(kChannels));
  Bytes out(65536);
  for (auto _ : state) {
    kvl::audio::MemoryByteSource source(file);
    auto header = kvl::xadec::ReadXaHeader(source, kvl::xadec::XaChecks{});
    kvl::xadec::XaDecodeState s{};
    kvl::xadec::StartXaDecode(s, *header, buffer.data());
    while (uint32_t n = kvl::xadec::DecodeXa(s, source, out.data(), uint32_t(out.size()), true)) {
      benchmark::DoNotOptimize(n);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations() * PcmBytes()));
}
BENCHMARK(XaDecoder)->Unit(benchmark::kMillisecond);

void EaXaBlocks(benchmark::State& state) {
  const Bytes& data = BlockData();
  size_t blocks = data.size() / (15 * kChannels);
  Bytes out(PcmBytes());
  for (auto _ : state) {
    kvl::audio::EaChannel ch[2] = {};
    benchmark::DoNotOptimize(kvl::audio::DecodeEaXaBlocks(ch, kChannels, data.data(), blocks, out.data(), true));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations() * PcmBytes()));
}
BENCHMARK(EaXaBlocks)->Unit(benchmark::kMillisecond);

void FfmpegPeer(benchmark::State& state) { kvl::test::RunFfmpegBenchmark(state, File(), "xa", PcmBytes()); }
BENCHMARK(FfmpegPeer)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void FfmpegStartup(benchmark::State& state) {
  Bytes one_block(BlockData().begin(), BlockData().begin() + 15 * kChannels);
  kvl::test::RunFfmpegBenchmark(state, kvl::testgen::MakeXaFile({true, kChannels, kRate, std::nullopt}, one_block), "xa",
                                56 * kChannels);
}
BENCHMARK(FfmpegStartup)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
