// PCM output rate of the decoder on streams like the games' own: levels 7,
// 16 to 64 rows, music-like input coded with a moderate quantizer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "libs/rivulet/decoder.h"
#include "tools/acm/pcm_encoder.h"

namespace {

using kvl::rivulet::ByteSource;
using kvl::rivulet::Decoder;

// A fixed seed makes every run encode the same samples. There are three tones, one
// amplitude-modulated at 0.5 Hz, plus Gaussian noise, at 22050 samples per second.
std::vector<int16_t> MusicLikePcm(size_t count) {
  std::vector<int16_t> pcm(count);
  std::mt19937 rng(7);
  std::normal_distribution<double> noise(0.0, 300.0);
  for (size_t i = 0; i < count; ++i) {
    double t = double(i) / 22050.0;
    double v = 6000 * std::sin(2 * M_PI * 220 * t) + 3000 * std::sin(2 * M_PI * 330.5 * t) +
               1500 * std::sin(2 * M_PI * 1250 * t) * std::sin(2 * M_PI * 0.5 * t) + noise(rng);
    // Clamping before the cast keeps the peaks from wrapping around.
    pcm[i] = int16_t(std::lround(std::fmax(-32768.0, std::fmin(32767.0, v))));
  }
  return pcm;
}

struct Memory {
  const std::vector<uint8_t>* data;
  size_t position;
  static uint32_t Read(void* context, uint8_t* dest, uint32_t wanted) {
    auto* self = static_cast<Memory*>(context);
    // The count is limited to what remains, so the read returns 0 once the vector is used up.
    size_t n = std::min<size_t>(wanted, self->data->size() - self->position);
    std::memcpy(dest, self->data->data() + self->position, n);
    self->position += n;
    return uint32_t(n);
  }
};

void BM_DecodeTypical(benchmark::State& state) {
  kvl::acm::EncoderOptions options;
  options.levels = 7;
  options.rows = int(state.range(0));
  options.quantizer = 24;
  const std::vector<int16_t> pcm = MusicLikePcm(22050 * 10);
  // Encoding happens once, outside the timed loop, so only decoding is measured.
  const std::vector<uint8_t> stream = kvl::acm::EncodePcm(pcm, options);
  std::vector<uint8_t> out(32768);
  size_t total = 0;
  for (auto _ : state) {
    // Each iteration rewinds the source and creates a new decoder, so every pass decodes the whole
    // ten-second stream.
    Memory memory{&stream, 0};
    auto decoder = Decoder::Create(ByteSource{&Memory::Read, &memory});
    while (uint32_t got = decoder->Read(out.data(), uint32_t(out.size()))) total += got;
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(total));
  // This reports how densely the chosen row count packs the audio.
  state.counters["compressed_bits_per_sample"] = double(stream.size() * 8) / double(pcm.size());
}
BENCHMARK(BM_DecodeTypical)->Arg(16)->Arg(32)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
