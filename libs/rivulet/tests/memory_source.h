#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "libs/rivulet/byte_source.h"
#include "libs/rivulet/decoder.h"

namespace kvl::rivulet::test {

// Serves a byte vector, at most `max_chunk` bytes per call, and counts the
// calls.
struct MemorySource {
  explicit MemorySource(const std::vector<uint8_t>& bytes, uint32_t max_chunk = 0xFFFFFFFFu)
      : data(bytes), max_chunk(max_chunk) {}

  ByteSource source() { return {&MemorySource::Read, this}; }

  static uint32_t Read(void* context, uint8_t* dest, uint32_t wanted) {
    auto* self = static_cast<MemorySource*>(context);
    ++self->calls;
    self->last_wanted = wanted;
    size_t left = self->data.size() - self->position;
    uint32_t n = wanted;
    if (n > self->max_chunk) n = self->max_chunk;
    if (n > left) n = uint32_t(left);
    if (n > 0) std::memcpy(dest, self->data.data() + self->position, n);
    self->position += n;
    return n;
  }

  const std::vector<uint8_t>& data;
  uint32_t max_chunk;
  size_t position = 0;
  int calls = 0;
  uint32_t last_wanted = 0;
};

// Decodes a whole stream, asking for `read_size` bytes per call; the
// source hands out at most `max_chunk` bytes per call.
inline std::vector<uint8_t> DecodeAll(const std::vector<uint8_t>& stream, uint32_t read_size = 1 << 20,
                                      uint32_t max_chunk = 0xFFFFFFFFu) {
  MemorySource source(stream, max_chunk);
  auto decoder = Decoder::Create(source.source());
  std::vector<uint8_t> out;
  if (!decoder) return out;
  std::vector<uint8_t> buffer(read_size);
  for (;;) {
    uint32_t got = decoder->Read(buffer.data(), read_size);
    if (got == 0) break;
    out.insert(out.end(), buffer.begin(), buffer.begin() + got);
  }
  return out;
}

inline std::vector<int16_t> AsSamples(const std::vector<uint8_t>& bytes) {
  std::vector<int16_t> samples(bytes.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return samples;
}

}  // namespace kvl::rivulet::test
