// The item test on arbitrary data strings and decoding of arbitrary bytes
// with a shift, a call size and a seek time from the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "plugins/audio/blbsfxdec/blb_sound.h"
#include "plugins/audio/frame/memory_byte_source.h"

using namespace kvl::blbsfxdec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  std::string text(reinterpret_cast<const char*>(data), size < 40 ? size : 40);
  BlbItemShift("BLB", text.c_str());
  uint8_t shift = data[0];
  uint32_t call = 1 + data[1] * 701u;
  std::vector<uint8_t> input(kBlbInputBufferSize), out(call);
  kvl::audio::MemoryByteSource source({data + 3, size - 3});
  BlbDecodeState state{};
  StartBlbDecode(state, shift, IsBlbCompressed(shift) ? input.data() : nullptr, source);
  BlbTimeMs(source.Size(), shift);
  for (unsigned i = 0; i < 100000; ++i) {
    if (i == 1) SeekBlb(state, source, data[2] * 5u);
    uint32_t n = DecodeBlb(state, source, out.data(), call);
    if (n > call || n % 2 != 0) __builtin_trap();
    if (n == 0) break;
  }
  return 0;
}
