// The name test on arbitrary text and decoding of arbitrary bytes in a call
// size from the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "plugins/audio/clusfxdec/clu_sound.h"
#include "plugins/audio/frame/memory_byte_source.h"

using namespace kvl::clusfxdec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The name test gets at most the first 24 input bytes, the same text being passed as data string
  // and as name.
  std::string text(reinterpret_cast<const char*>(data), size < 24 ? size : 24);
  IsCluSfxName(text.c_str(), text.c_str());
  CluTimeMs(uint32_t(size));
  kvl::audio::MemoryByteSource source({data, size});
  int16_t predictor = 0;
  if (!ReadCluPredictor(source, predictor)) return 0;
  // The output size, taken from the first byte, ranges from 1 to 156316 bytes, odd sizes included,
  // so partial and tiny calls are exercised.
  std::vector<uint8_t> input(kCluInputBufferSize), out(1 + data[0] * 613u);
  CluDecodeState state{};
  StartCluDecode(state, predictor, input.data());
  // The cap on calls turns a decoder that never returns 0 into a finished run instead of a hang.
  for (unsigned i = 0; i < 100000; ++i) {
    uint32_t n = DecodeClu(state, source, out.data(), uint32_t(out.size()));
    // Output is 16-bit samples, so a count past the buffer or an odd byte count counts as a fault.
    if (n > out.size() || n % 2 != 0) __builtin_trap();
    if (n == 0) break;
  }
  return 0;
}
