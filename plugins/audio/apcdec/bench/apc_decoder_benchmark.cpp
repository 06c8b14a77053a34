// IMA ADPCM decoding speed in PCM bytes delivered per second, on one core:
//  - ApcDecoder: the APC plug-in's decoder reading a stereo file from memory
//    into a 64 KB buffer, as the player calls it;
//  - ImaStereo / ImaMonoHighFirst / ImaMonoLowFirst: the frame's byte
//    layouts alone (APC stereo, APC mono, CMP);
//  - FfmpegPeer: Debian's ffmpeg decoding the same APC file to its null
//    output (a separate process, timed whole; FfmpegStartup is the same run
//    on a file of a few bytes, i.e. its fixed cost).
#include <benchmark/benchmark.h>

#include <vector>

#include "plugins/audio/apcdec/apc_decoder.h"
#include "plugins/audio/frame/bench/ffmpeg_benchmark.h"
#include "plugins/audio/frame/ima_adpcm.h"
#include "plugins/audio/frame/memory_byte_source.h"
#include "tools/testgen/apc_file.h"
#include "tools/testgen/ima_encoder.h"
#include "tools/testgen/test_signal.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kRate = 44100;
constexpr size_t kRepeats = 60;  // 10 s of encoded signal, repeated: 10 minutes

// Ten seconds of stereo test signal, encoded once and repeated; the
// decoder's work does not depend on the values.
const Bytes& CodedData() {
  static const Bytes data = [] {
    Bytes piece = kvl::testgen::EncodeImaStereoHighLeft(kvl::testgen::MakeTestSignal(kRate * 10, 2, kRate));
    Bytes all;
    for (size_t i = 0; i < kRepeats; ++i) all.insert(all.end(), piece.begin(), piece.end());
    return all;
  }();
  return data;
}

kvl::testgen::ApcFileSpec Stereo() {
  kvl::testgen::ApcFileSpec form;
  form.channels = 2;
  form.sample_rate = kRate;
  return form;
}

const Bytes& File() {
  static const Bytes file = kvl::testgen::MakeApcFile(Stereo(), CodedData());
  return file;
}

size_t PcmBytes() { return CodedData().size() * 4; }

void ApcDecoder(benchmark::State& state) {
  const Bytes& file = File();
  Bytes buffer(kvl::apcdec::kApcDataBufferSize);
  Bytes out(65536);
  for (auto _ : state) {
    kvl::audio::MemoryByteSource source(file);
    auto header = kvl::apcdec::ReadApcHeader(source, {});
    kvl::apcdec::ApcDecodeState s{};
    kvl::apcdec::StartApcDecode(s, *header, buffer.data());
    while (uint32_t n = kvl::apcdec::DecodeApc(s, source, out.data(), uint32_t(out.size()), {})) {
      benchmark::DoNotOptimize(n);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations() * PcmBytes()));
}
BENCHMARK(ApcDecoder)->Unit(benchmark::kMillisecond);

template <class Layout>
void RunLayout(benchmark::State& state, Layout layout) {
  const Bytes& data = CodedData();
  Bytes out(PcmBytes());
  for (auto _ : state) {
    kvl::audio::ImaChannel ch[2] = {};
    benchmark::DoNotOptimize(layout(ch, data, out));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations() * PcmBytes()));
}

void ImaStereo(benchmark::State& state) {
  RunLayout(state, [](kvl::audio::ImaChannel* ch, const Bytes& in, Bytes& out) {
    return kvl::audio::DecodeImaStereoHighLeft16(ch, in.data(), in.size(), out.data(), {});
  });
}
BENCHMARK(ImaStereo)->Unit(benchmark::kMillisecond);

void ImaMonoHighFirst(benchmark::State& state) {
  RunLayout(state, [](kvl::audio::ImaChannel* ch, const Bytes& in, Bytes& out) {
    return kvl::audio::DecodeImaMonoHighFirst16(ch[0], in.data(), in.size(), out.data(), {});
  });
}
BENCHMARK(ImaMonoHighFirst)->Unit(benchmark::kMillisecond);

void ImaMonoLowFirst(benchmark::State& state) {
  RunLayout(state, [](kvl::audio::ImaChannel* ch, const Bytes& in, Bytes& out) {
    return kvl::audio::DecodeImaMonoLowFirst16(ch[0], in.data(), in.size(), out.data(), {});
  });
}
BENCHMARK(ImaMonoLowFirst)->Unit(benchmark::kMillisecond);

void FfmpegPeer(benchmark::State& state) { kvl::test::RunFfmpegBenchmark(state, File(), "apc", PcmBytes()); }
BENCHMARK(FfmpegPeer)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void FfmpegStartup(benchmark::State& state) {
  Bytes few(CodedData().begin(), CodedData().begin() + 64);
  kvl::test::RunFfmpegBenchmark(state, kvl::testgen::MakeApcFile(Stereo(), few), "apc", few.size() * 4);
}
BENCHMARK(FfmpegStartup)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
