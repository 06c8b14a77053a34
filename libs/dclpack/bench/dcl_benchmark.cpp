// implode and explode throughput (MB/s of uncompressed data) and the ratio
// (compressed / original, as the "ratio" counter) on text and game-like data.
#include <benchmark/benchmark.h>

#include <vector>

#include "libs/dclpack/dcl/dcl.h"
#include "libs/dclpack/testdata/memory_codec.h"
#include "libs/dclpack/testdata/sample_data.h"

namespace {

using kvl::dcl::sample::ExplodeBuffer;
using kvl::dcl::sample::ImplodeBuffer;

// 1 << 20 gives 1,048,576 bytes of each kind of sample data.
constexpr size_t kSize = 1 << 20;

// The function-local statics build each sample once, on first use, and share it across every run,
// so generating the data is never timed; any kind other than 0 gives the game data.
const std::vector<uint8_t>& Input(int kind) {
  static const std::vector<uint8_t> text = kvl::dcl::sample::Text(kSize);
  static const std::vector<uint8_t> game = kvl::dcl::sample::GameData(kSize);
  return kind == 0 ? text : game;
}

// Arguments: data kind (0 text, 1 game), mode, dictionary size.
void BM_Implode(benchmark::State& state) {
  const auto& plain = Input(int(state.range(0)));
  size_t packed = 0;
  for (auto _ : state) {
    auto out = ImplodeBuffer(plain, unsigned(state.range(1)), unsigned(state.range(2)));
    // Each iteration overwrites packed, and the ratio uses the size from the last iteration.
    packed = out.bytes.size();
    benchmark::DoNotOptimize(out.bytes.data());
  }
  // Both benchmarks count uncompressed bytes, so explode throughput is also measured per output
  // byte.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plain.size()));
  state.counters["ratio"] = double(packed) / double(plain.size());
}

void BM_Explode(benchmark::State& state) {
  const auto& plain = Input(int(state.range(0)));
  // The input is compressed once, outside the timed loop.
  auto packed = ImplodeBuffer(plain, unsigned(state.range(1)), unsigned(state.range(2))).bytes;
  for (auto _ : state) {
    auto out = ExplodeBuffer(packed);
    benchmark::DoNotOptimize(out.bytes.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plain.size()));
}

// The runs are text and game data in binary mode at dictionaries of 1024 and 4096, plus text in
// ASCII mode at 4096, which makes five runs per benchmark.
void Arguments(benchmark::internal::Benchmark* b) {
  b->ArgNames({"data", "ascii", "dict"});
  for (int kind : {0, 1}) {
    for (int dict : {1024, 4096}) b->Args({kind, 0, dict});
  }
  b->Args({0, 1, 4096});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Implode)->Apply(Arguments);
BENCHMARK(BM_Explode)->Apply(Arguments);

}  // namespace

BENCHMARK_MAIN();
