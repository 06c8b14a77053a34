// Decoding speed of the EA ADPCM paired-framing plug-ins in PCM bytes
// delivered per second, on one core, beside the XA decoder measured in the
// same run:
//  - MgiDecoder: an MGI file of stereo sections, as the player calls it
//    (64 KB buffer, from memory);
//  - BnkStereo / BnkMono: a BNK sound, likewise;
//  - XaDecoder: the XA plug-in's decoder on stereo XA blocks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "plugins/audio/bnkdec/bnk_decoder.h"
#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/mgidec/mgi_decoder.h"
#include "plugins/audio/xadec/xa_decoder.h"
#include "tools/testgen/bnk_file.h"
#include "tools/testgen/mgi_file.h"
#include "tools/testgen/test_signal.h"
#include "tools/testgen/xa_file.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kRate = 22050;
constexpr size_t kSeconds = 300;  // 5 minutes of audio: ten seconds of signal repeated

// Repeats one ten-second test signal kSeconds / 10 times, which is 30 copies for 300 seconds.
std::vector<int16_t> Signal(unsigned channels) {
  std::vector<int16_t> piece = kvl::testgen::MakeTestSignal(kRate * 10, channels, kRate);
  std::vector<int16_t> all;
  for (size_t i = 0; i < kSeconds / 10; ++i) all.insert(all.end(), piece.begin(), piece.end());
  return all;
}

const Bytes& MgiFile() {
  // The file is built on first use and kept for every later run, so encoding stays out of the
  // timed loop.
  static const Bytes file = [] {
    kvl::testgen::MgiFileSpec form;
    std::vector<int16_t> all = Signal(2);
    // Each section holds 224000 interleaved samples. n is clipped so the last section takes only
    // what remains.
    size_t per_section = 28 * 2 * 4000;  // samples
    for (size_t at = 0; at < all.size(); at += per_section) {
      size_t n = std::min(per_section, all.size() - at);
      form.sections.push_back({std::vector<int16_t>(all.begin() + at, all.begin() + at + n), {1, 2, 3, 4}, 0});
    }
    return kvl::testgen::MakeMgiFile(form).bytes;
  }();
  return file;
}

const Bytes& BnkFile(uint16_t channels) {
  // Both variants are statics, so each is encoded once even when both benchmarks run.
  static const Bytes mono = kvl::testgen::MakeEasFile({1, kRate, 7, Signal(1)});
  static const Bytes stereo = kvl::testgen::MakeEasFile({2, kRate, 7, Signal(2)});
  return channels == 1 ? mono : stereo;
}

const Bytes& XaFile() {
  static const Bytes file = kvl::testgen::EncodeXaFile({false, 2, kRate, std::nullopt}, Signal(2));
  return file;
}

template <class Run>
void Measure(benchmark::State& state, Run run) {
  // One 64 KB output buffer serves each call, the size the player uses.
  Bytes out(65536);
  uint64_t produced = 0;
  for (auto _ : state) {
    // produced is reset each iteration so that it ends as the bytes of one full decode.
    // SetBytesProcessed then multiplies it by the iteration count.
    produced = 0;
    run(out, produced);
    // Keeps the compiler from discarding the writes to the output buffer.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations() * produced));
}

void MgiDecoder(benchmark::State& state) {
  using namespace kvl::mgidec;
  Bytes buffer(kMgiDataBufferSize);
  const Bytes& file = MgiFile();  // made before the timing
  Measure(state, [&](Bytes& out, uint64_t& produced) {
    // Header and section parsing sit inside the timed lambda, so each iteration measures a full
    // open and decode, not only DecodeMgi.
    kvl::audio::MemoryByteSource source(file);
    auto header = ReadMgiHeader(source, 0, {});
    std::vector<MgiSection> sections(header->count);
    ReadMgiSections(source, *header, {}, sections.data(), nullptr);
    MgiDecodeState s{};
    StartMgiDecode(s, sections.data(), header->count, buffer.data(), source);
    while (uint32_t n = DecodeMgi(s, source, out.data(), uint32_t(out.size()), true)) produced += n;
  });
}
BENCHMARK(MgiDecoder)->Unit(benchmark::kMillisecond);

void Bnk(benchmark::State& state, uint16_t channels) {
  using namespace kvl::bnkdec;
  Bytes buffer(kBnkDataBufferSize);
  const Bytes& file = BnkFile(channels);
  Measure(state, [&](Bytes& out, uint64_t& produced) {
    kvl::audio::MemoryByteSource source(file);
    auto header = FindBnkHeader(source, std::nullopt);
    BnkDecodeState s{};
    // The data buffer is allocated once outside Measure and reused by every iteration.
    StartBnkDecode(s, *header, buffer.data(), source);
    while (uint32_t n = DecodeBnk(s, source, out.data(), uint32_t(out.size()), true)) produced += n;
  });
}
void BnkStereo(benchmark::State& state) { Bnk(state, 2); }
void BnkMono(benchmark::State& state) { Bnk(state, 1); }
BENCHMARK(BnkStereo)->Unit(benchmark::kMillisecond);
BENCHMARK(BnkMono)->Unit(benchmark::kMillisecond);

void XaDecoder(benchmark::State& state) {
  using namespace kvl::xadec;
  // The XA data buffer size depends on the channel count, which is 2 here.
  Bytes buffer(XaDataBufferSize(2));
  const Bytes& file = XaFile();
  Measure(state, [&](Bytes& out, uint64_t& produced) {
    kvl::audio::MemoryByteSource source(file);
    auto header = ReadXaHeader(source, XaChecks{});
    XaDecodeState s{};
    StartXaDecode(s, *header, buffer.data());
    while (uint32_t n = DecodeXa(s, source, out.data(), uint32_t(out.size()), true)) produced += n;
  });
}
BENCHMARK(XaDecoder)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
