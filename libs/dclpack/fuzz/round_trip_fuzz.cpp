// Any input survives implode then explode unchanged, in every mode and
// dictionary size (chosen by the first byte).
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>

#include "libs/dclpack/dcl/dcl.h"
#include "libs/dclpack/testdata/memory_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  unsigned type = data[0] & 1;
  unsigned dict = 1024u << ((data[0] >> 1) % 3);
  std::span<const uint8_t> plain(data + 1, size - 1);
  kvl::dcl::sample::CodecOptions options;
  options.read_chunk = 1 + (data[0] >> 3);
  auto packed = kvl::dcl::sample::ImplodeBuffer(plain, type, dict, options);
  if (packed.result != kvl::dcl::kNoError) std::abort();
  auto restored = kvl::dcl::sample::ExplodeBuffer(packed.bytes, options);
  if (restored.result != kvl::dcl::kNoError) std::abort();
  if (!std::equal(restored.bytes.begin(), restored.bytes.end(), plain.begin(), plain.end())) std::abort();
  return 0;
}
