// FST soundtrack decoding speed in PCM bytes delivered per second, on one
// core: the plug-in's decoder reading 10 minutes of 22050 Hz 16-bit mono in
// frames of 1/10 s (with 20 KB of video data each) from memory into a 64 KB
// buffer, as the player calls it. No peer reads this format.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/fstdec/fst_decoder.h"
#include "tools/testgen/fst_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

const Bytes& Video() {
  static const Bytes file = [] {
    std::vector<kvl::testgen::FstFrameSpec> frames(6000, {20000, Bytes(4410, 0x40)});
    return kvl::testgen::MakeFstFile({}, frames);
  }();
  return file;
}

void FstDecoder(benchmark::State& state) {
  const Bytes& file = Video();
  Bytes out(65536);
  for (auto _ : state) {
    kvl::audio::MemoryByteSource source(file);
    auto header = kvl::fstdec::ReadFstHeader(source, {});
    kvl::fstdec::FstDecodeState s{};
    kvl::fstdec::StartFstDecode(s, *header, kvl::fstdec::ReadFstTable(source, *header));
    while (uint32_t n = kvl::fstdec::DecodeFst(s, source, out.data(), uint32_t(out.size()))) benchmark::DoNotOptimize(n);
    std::free(s.table);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations() * 6000 * 4410));
}
BENCHMARK(FstDecoder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
