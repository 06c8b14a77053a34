// Any input to explode: no crash, no access outside the work area, and the
// output handed over never exceeds what was produced (the writer keeps at
// most a fixed capacity and checks every block against it).
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "libs/dclpack/dcl/dcl.h"
#include "libs/dclpack/testdata/memory_codec.h"
#include "libs/dclpack/testdata/sample_data.h"

namespace {

constexpr size_t kMaxInput = 4096;  // bounds the output: at most ~190 bytes per input byte
constexpr size_t kCapacity = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) size = kMaxInput;
  kvl::dcl::sample::CodecOptions options;
  options.capacity = kCapacity;
  options.read_chunk = size > 0 ? 1 + data[0] % 64 : 1;
  auto out = kvl::dcl::sample::ExplodeBuffer({data, size}, options);
  if (out.bytes.size() > kCapacity || out.offered < out.bytes.size()) std::abort();
  if (out.result > kvl::dcl::kBadData) std::abort();
  return 0;
}

extern "C" size_t LLVMFuzzerCustomSeedCount() { return 4; }

extern "C" size_t LLVMFuzzerCustomSeed(size_t index, uint8_t* out, size_t capacity) {
  auto plain = index % 2 == 0 ? kvl::dcl::sample::Text(3000, uint32_t(index)) : kvl::dcl::sample::GameData(3000, uint32_t(index));
  auto packed = kvl::dcl::sample::ImplodeBuffer(plain, unsigned(index / 2), 1024u << (index % 3)).bytes;
  size_t n = packed.size() < capacity ? packed.size() : capacity;
  std::copy_n(packed.begin(), n, out);
  return n;
}
