// VOC decoding speed in PCM bytes delivered per second, on one core:
//  - VocDecoder: the plug-in's decoder reading from memory into a 64 KB
//    buffer, as the player calls it (16-bit stereo at one rate: a copy);
//  - VocConverting: the same with every other block at twice the rate
//    (frames dropped through the conversion buffer);
//  - FfmpegPeer: Debian's ffmpeg decoding the first file to its null
//    output (a separate process, timed whole); FfmpegStartup is the same on
//    a file of one block, i.e. its fixed cost.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/vocdec/voc_decoder.h"
#include "tools/testgen/pcm_wave.h"
#include "tools/testgen/peer_tools.h"
#include "tools/testgen/test_signal.h"
#include "tools/testgen/voc_file.h"

namespace {

using Bytes = std::vector<uint8_t>;
using kvl::testgen::VocFileWriter;

constexpr uint32_t kRate = 44100;

// 10 minutes of 16-bit stereo in blocks of one second; with `converting`
// every other block is at twice the rate.
Bytes MakeFile(bool converting, int blocks = 600) {
  Bytes second = kvl::testgen::PcmBytes(kvl::testgen::MakeTestSignal(kRate, 2, kRate), 16);
  VocFileWriter voc;
  for (int i = 0; i < blocks; ++i) voc.NewSound(converting && (i & 1) ? 2 * kRate : kRate, 16, 2, second);
  return voc.Terminator().Bytes();
}

const Bytes& PlainFile() {
  static const Bytes file = MakeFile(false);
  return file;
}

void Decode(benchmark::State& state, const Bytes& file) {
  Bytes conversion(kvl::vocdec::kVocConversionBufferSize), out(65536);
  size_t produced = 0;
  for (auto _ : state) {
    kvl::audio::MemoryByteSource source(file);
    auto header = kvl::vocdec::ReadVocHeader(source);
    kvl::vocdec::VocSummary summary;
    kvl::vocdec::VocBlockList list;
    kvl::vocdec::ReadVocChain(source, *header, summary, &list);
    kvl::vocdec::VocDecodeState s{};
    kvl::vocdec::StartVocDecode(s, summary, list, conversion.data());
    produced = 0;
    while (uint32_t n = kvl::vocdec::DecodeVoc(s, source, out.data(), uint32_t(out.size()))) produced += n;
    kvl::vocdec::FreeVocBlocks(s.list);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations() * produced));
}

void VocDecoder(benchmark::State& state) { Decode(state, PlainFile()); }
BENCHMARK(VocDecoder)->Unit(benchmark::kMillisecond);

void VocConverting(benchmark::State& state) {
  static const Bytes file = MakeFile(true);
  Decode(state, file);
}
BENCHMARK(VocConverting)->Unit(benchmark::kMillisecond);

void RunFfmpeg(benchmark::State& state, const Bytes& file, size_t pcm_bytes) {
  if (!kvl::testgen::HavePeer("ffmpeg")) {
    state.SkipWithError("ffmpeg not installed");
    return;
  }
  std::string path = kvl::testgen::WriteTempFile("kvl_voc_benchmark.voc", file);
  for (auto _ : state) {
    double seconds = kvl::testgen::TimeCommand("ffmpeg -nostdin -v error -f voc -i '" + path + "' -f null -");
    if (seconds < 0) {
      state.SkipWithError("ffmpeg failed");
      break;
    }
    state.SetIterationTime(seconds);
  }
  state.SetBytesProcessed(int64_t(state.iterations() * pcm_bytes));
  std::remove(path.c_str());
}

void FfmpegPeer(benchmark::State& state) { RunFfmpeg(state, PlainFile(), size_t(600) * kRate * 4); }
BENCHMARK(FfmpegPeer)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void FfmpegStartup(benchmark::State& state) { RunFfmpeg(state, MakeFile(false, 1), kRate * 4); }
BENCHMARK(FfmpegStartup)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
