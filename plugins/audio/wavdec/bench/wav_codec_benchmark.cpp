// Native decoding speed of compressed WAVE in PCM bytes delivered per
// second, on one core: the codec stream reading from memory into a 64 KB
// buffer, as the player calls the plug-in's Decode, beside Debian's ffmpeg
// decoding the same file to its null output (a separate process, timed
// whole). Ten minutes each: IMA and Microsoft ADPCM 44100 Hz stereo in
// blocks of 2048 bytes, A-law 44100 Hz stereo, GSM 8000 Hz mono.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "plugins/audio/frame/bench/ffmpeg_benchmark.h"
#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/wavdec/wav_codec_stream.h"
#include "plugins/audio/wavdec/wav_header.h"
#include "tools/testgen/compressed_wave.h"
#include "tools/testgen/pcm_wave.h"
#include "tools/testgen/peer_tools.h"
#include "tools/testgen/riff_builder.h"
#include "tools/testgen/test_signal.h"

namespace {

using Bytes = std::vector<uint8_t>;
using kvl::audio::MemoryByteSource;

constexpr size_t kRepeats = 60;  // 10 s encoded once, repeated: 10 minutes

// The file's "fmt " and its data repeated; block codecs decode each copy
// alike.
Bytes Repeated(const Bytes& file) {
  MemoryByteSource source(file);
  auto header = kvl::wavdec::ReadWavHeader(source, kvl::wavdec::FmtBody::kWhole);
  auto data = kvl::wavdec::FindWavChunk(source, "data");
  Bytes body(file.begin() + data->body_start, file.begin() + data->body_start + data->size), all;
  for (size_t i = 0; i < kRepeats; ++i) all.insert(all.end(), body.begin(), body.end());
  return kvl::testgen::RiffBuilder().Chunk("fmt ", header->fmt_body).Chunk("data", all).Finish();
}

std::vector<int16_t> Signal(unsigned channels, uint32_t rate) {
  return kvl::testgen::MakeTestSignal(rate * 10, channels, rate);
}

const Bytes& Ima() {
  static const Bytes f = Repeated(kvl::testgen::MakeImaAdpcmWave(Signal(2, 44100), 2, 44100, 2048));
  return f;
}
const Bytes& MsAdpcm() {
  static const Bytes f = Repeated(kvl::testgen::MakeMsAdpcmWave(Signal(2, 44100), 2, 44100, 2048));
  return f;
}
const Bytes& ALaw() {
  static const Bytes f = Repeated(kvl::testgen::MakeG711Wave(Signal(2, 44100), 2, 44100, true));
  return f;
}
// sox encodes GSM; empty when it is missing.
const Bytes& Gsm() {
  static const Bytes f = [] {
    Bytes pcm = kvl::testgen::MakePcmWave({1, 16, 8000, {}, {}, {}}, kvl::testgen::PcmBytes(Signal(1, 8000), 16));
    Bytes gsm = kvl::testgen::RunPeer(pcm, "signal.wav", "sox {in} -e gsm-full-rate -t wav {out}");
    return gsm.empty() ? gsm : Repeated(gsm);
  }();
  return f;
}

// Decodes the whole file as the plug-in would; returns the PCM bytes.
size_t DecodeAll(const Bytes& file, Bytes& out) {
  MemoryByteSource source(file);
  auto header = kvl::wavdec::ReadWavHeader(source, kvl::wavdec::FmtBody::kWhole);
  kvl::wavdec::WavCodecRefusal refusal{};
  auto stream = kvl::wavdec::WavCodecStream::Open(header->fmt_body, refusal);
  auto data = kvl::wavdec::FindWavChunk(source, "data");
  uint32_t remaining = data->size;
  size_t total = 0;
  while (uint32_t n = stream->Decode(source, remaining, out.data(), uint32_t(out.size()))) total += n;
  return total;
}

void Native(benchmark::State& state, const Bytes& (*file)()) {
  if (file().empty()) {
    state.SkipWithError("no input (sox missing)");
    return;
  }
  Bytes out(65536);
  size_t pcm = 0;
  for (auto _ : state) {
    pcm = DecodeAll(file(), out);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations() * pcm));
}

void Ffmpeg(benchmark::State& state, const Bytes& (*file)()) {
  if (file().empty()) {
    state.SkipWithError("no input (sox missing)");
    return;
  }
  Bytes out(65536);
  kvl::test::RunFfmpegBenchmark(state, file(), "wav", DecodeAll(file(), out));
}

BENCHMARK_CAPTURE(Native, ImaAdpcm, Ima)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ffmpeg, ImaAdpcm, Ima)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Native, MsAdpcm, MsAdpcm)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ffmpeg, MsAdpcm, MsAdpcm)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Native, ALaw, ALaw)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ffmpeg, ALaw, ALaw)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Native, Gsm, Gsm)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ffmpeg, Gsm, Gsm)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
