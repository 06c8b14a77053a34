// MVE soundtrack decoding speed in PCM bytes delivered per second, on one
// core, for 10 minutes of 22050 Hz stereo in chunks of 1/15 s:
//  - MveCoded: the plug-in's decoder on the DPCM-coded soundtrack, reading
//    from memory into a 64 KB buffer, as the player calls it;
//  - MveStored: the same movie with the samples stored;
//  - FfmpegCoded / FfmpegStored: Debian's ffmpeg decoding the same movies'
//    audio to its null output (a separate process, timed whole).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/mvedec/mve_decoder.h"
#include "tools/testgen/mve_file.h"
#include "tools/testgen/peer_tools.h"
#include "tools/testgen/test_signal.h"

namespace {

using Bytes = std::vector<uint8_t>;
using kvl::testgen::MveFileWriter;

constexpr uint32_t kRate = 22050;
constexpr uint32_t kFramesPerChunk = 1470;
constexpr int kChunks = 15 * 600;

// Ten seconds of the test signal, coded once, repeated chunk by chunk.
Bytes MakeMovie(bool compressed) {
  auto signal = kvl::testgen::MakeTestSignal(size_t(kFramesPerChunk) * 150, 2, kRate);
  std::vector<Bytes> pieces;
  for (size_t at = 0; at < signal.size(); at += kFramesPerChunk * 2) {
    std::span<const int16_t> piece(signal.data() + at, kFramesPerChunk * 2);
    pieces.push_back(compressed ? kvl::testgen::EncodeMveDpcm(piece, 2) : Bytes(reinterpret_cast<const uint8_t*>(piece.data()),
                                                                              reinterpret_cast<const uint8_t*>(piece.data()) + piece.size() * 2));
  }
  MveFileWriter mve;
  mve.VideoSetup().AudioSetup(kRate, 2, 16, compressed);
  for (int i = 0; i < kChunks; ++i) mve.AudioFrame(i % 2 ? 3 : 1, uint16_t(i), pieces[i % pieces.size()], kFramesPerChunk * 4);
  return mve.End().Bytes();
}

const Bytes& Movie(bool compressed) {
  static const Bytes coded = MakeMovie(true), stored = MakeMovie(false);
  return compressed ? coded : stored;
}

constexpr size_t kPcmBytes = size_t(kChunks) * kFramesPerChunk * 4;

void Decode(benchmark::State& state, bool compressed) {
  const Bytes& file = Movie(compressed);
  Bytes data(kvl::mvedec::kMveDataBufferSize), out(65536);
  for (auto _ : state) {
    kvl::audio::MemoryByteSource source(file);
    auto track = kvl::mvedec::ReadMveSoundtrack(source);
    kvl::mvedec::MveDecodeState s{};
    kvl::mvedec::StartMveDecode(s, *track, data.data());
    while (uint32_t n = kvl::mvedec::DecodeMve(s, source, out.data(), uint32_t(out.size()))) benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kPcmBytes));
}

void MveCoded(benchmark::State& state) { Decode(state, true); }
BENCHMARK(MveCoded)->Unit(benchmark::kMillisecond);
void MveStored(benchmark::State& state) { Decode(state, false); }
BENCHMARK(MveStored)->Unit(benchmark::kMillisecond);

void RunFfmpeg(benchmark::State& state, bool compressed) {
  if (!kvl::testgen::HavePeer("ffmpeg")) {
    state.SkipWithError("ffmpeg not installed");
    return;
  }
  std::string path = kvl::testgen::WriteTempFile("kvl_mve_benchmark.mve", Movie(compressed));
  for (auto _ : state) {
    double seconds = kvl::testgen::TimeCommand("ffmpeg -nostdin -v error -i '" + path + "' -map 0:a -f null -");
    if (seconds < 0) {
      state.SkipWithError("ffmpeg failed");
      break;
    }
    state.SetIterationTime(seconds);
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kPcmBytes));
  std::remove(path.c_str());
}

void FfmpegCoded(benchmark::State& state) { RunFfmpeg(state, true); }
BENCHMARK(FfmpegCoded)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
void FfmpegStored(benchmark::State& state) { RunFfmpeg(state, false); }
BENCHMARK(FfmpegStored)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
