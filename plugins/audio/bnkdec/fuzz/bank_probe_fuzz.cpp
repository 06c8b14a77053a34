// Bank tables on any bytes: every "BNKl" and "PT" hit of the input offered
// as a scan in blocks offers them, the items checked to lie in the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "plugins/audio/bnkdec/bank_probe.h"
#include "plugins/audio/frame/memory_byte_source.h"
#include "tools/testgen/bnk_file.h"
#include "tools/testgen/test_signal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvl::audio::MemoryByteSource source({data, size});
  kvl::bnkdec::BankProbeState state;
  state.UseResource(data, uint32_t(size));
  const size_t block = 256;
  for (size_t start = 0; start < size; start += block) {
    for (size_t at = start; at < start + block && at + 4 <= size; ++at) {
      if (std::memcmp(data + at, "BNKl", 4) == 0) state.AddBank(source, uint32_t(at));
    }
    for (size_t at = start; at < start + block && at + 4 <= size; ++at) {
      if (std::memcmp(data + at, "PT\0\0", 4) != 0) continue;
      auto item = state.TakeSound(source, uint32_t(at), uint32_t(size));
      if (item && (item->start > at || uint64_t(item->start) + item->length != size)) std::abort();
    }
  }
  return 0;
}

extern "C" size_t LLVMFuzzerCustomSeedCount() { return 1; }

extern "C" size_t LLVMFuzzerCustomSeed(size_t, uint8_t* out, size_t capacity) {
  kvl::testgen::PtSoundSpec sound{1, 22050, 7, kvl::testgen::MakeTestSignal(40, 1, 22050)};
  std::vector<uint8_t> bytes = kvl::testgen::MakeBank({std::nullopt, sound, sound}).bytes;
  size_t n = bytes.size() < capacity ? bytes.size() : capacity;
  std::memcpy(out, bytes.data(), n);
  return n;
}
