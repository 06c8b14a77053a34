// Whole streams: a header drawn from the first bytes (levels and rows kept
// to sizes a fuzzer can decode quickly), then the rest as the payload,
// delivered in chunks and read back in buffers of varying sizes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "libs/rivulet/decoder.h"
#include "tools/acm/random_stream.h"

namespace {

struct Input {
  const uint8_t* data;
  size_t size;
  size_t position;
  uint32_t chunk;
  static uint32_t Read(void* context, uint8_t* dest, uint32_t wanted) {
    auto* self = static_cast<Input*>(context);
    size_t n = std::min<size_t>({wanted, self->chunk, self->size - self->position});
    if (n > 0) std::memcpy(dest, self->data + self->position, n);
    self->position += n;
    return uint32_t(n);
  }
};

// The first 6 fuzz bytes choose the header's shape and the delivery: 4 bits
// of levels (at most 11), rows 1 ... 64 (fewer for many levels), up to four
// blocks of samples, a callback
// chunk size and a read size; the 14-byte header is built from them.
constexpr size_t kControlBytes = 6;
constexpr int kMaxBlockSamples = 8192;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kControlBytes) return 0;
  int levels = data[0] & 0x0F;
  if (levels > 11) levels = 11;
  int rows = 1 + (data[1] & 0x3F);
  // One input decodes at most kMaxBlockSamples per block and four blocks,
  // so every input stays cheap while all levels are still reached.
  rows = std::max(1, std::min(rows, kMaxBlockSamples >> levels));
  uint32_t samples = uint32_t(data[2]) | uint32_t(data[3]) << 8;
  samples = std::min<uint32_t>(samples, 4u * (uint32_t(rows) << levels));
  uint32_t chunk = 1 + data[4] * 3u;
  uint32_t read_size = 2u + 2u * (uint32_t(data[5]) * 37u);

  std::vector<uint8_t> stream = {0x97, 0x28, 0x03, 0x01, uint8_t(samples), uint8_t(samples >> 8), 0, 0, 1, 0, 0x22, 0x56,
                                 uint8_t(levels | (rows & 0x0F) << 4), uint8_t(rows >> 4)};
  stream.insert(stream.end(), data + kControlBytes, data + size);

  Input input{stream.data(), stream.size(), 0, chunk};
  auto decoder = kvl::rivulet::Decoder::Create(kvl::rivulet::ByteSource{&Input::Read, &input});
  if (!decoder) return 0;
  std::vector<uint8_t> out(read_size);
  uint32_t total = 0;
  while (uint32_t got = decoder->Read(out.data(), read_size)) total += got;
  if (total != 2 * samples) __builtin_trap();
  return 0;
}

// Seeds: valid random streams of a few shapes, in the layout above.
extern "C" size_t LLVMFuzzerCustomSeedCount() { return 8; }

extern "C" size_t LLVMFuzzerCustomSeed(size_t index, uint8_t* out, size_t capacity) {
  std::mt19937 rng(uint32_t(index) + 1);
  kvl::acm::RandomStreamOptions options;
  options.levels = int(index % 8);
  options.rows = 1 + int(rng() % 40);
  options.blocks = 2;
  options.max_p = 8;
  options.invalid_rate = index % 3 == 0 ? 0.02 : 0.0;
  uint32_t samples = uint32_t((1 << options.levels) * options.rows * options.blocks);
  if (samples > 65535) samples = 65535;
  options.sample_count = samples;
  std::vector<uint8_t> stream = kvl::acm::RandomStream(rng, options);
  uint8_t control[kControlBytes] = {uint8_t(options.levels), uint8_t(options.rows - 1), uint8_t(samples),
                                    uint8_t(samples >> 8), uint8_t(rng()), uint8_t(rng())};
  size_t n = 0;
  for (uint8_t b : control) {
    if (n < capacity) out[n++] = b;
  }
  for (size_t i = 14; i < stream.size() && n < capacity; ++i) out[n++] = stream[i];
  return n;
}
