// The VOC header and chain readers, the embedded-item walk and the decoder
// with seeking, on arbitrary bytes; buffer sizes and the seek time come
// from the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/vocdec/voc_decoder.h"
#include "tools/testgen/voc_file.h"

using namespace kvl::vocdec;

// The walk runs first on the whole input from offset 0, with no observer, before the header gate.
// data[22], data[24] and data[25] are only read once ReadVocHeader accepts, which the chain tests
// show needs at least 26 bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvl::audio::MemoryByteSource source({data, size});
  bool no_terminator = false;
  WalkVocItem(source, 0, nullptr, no_terminator);
  auto header = ReadVocHeader(source);
  if (!header) return 0;
  VocSummary summary;
  VocBlockList list;
  if (ReadVocChain(source, *header, summary, &list) != kVocChainOk) return 0;
  std::vector<uint8_t> conversion(kVocConversionBufferSize);
  VocDecodeState state{};
  StartVocDecode(state, summary, list, conversion.data());
  // The even calls get 1 to 24736 bytes (1 + 255 * 97) and the odd ones 1 to 16, so tiny host
  // buffers and large ones alternate.
  uint32_t sizes[2] = {1u + data[24] * 97u, 1u + data[25] % 16};
  std::vector<uint8_t> out(sizes[0] > sizes[1] ? sizes[0] : sizes[1]);
  uint64_t total = 0;
  // Bounded by 20000 calls and 16 MiB of output. The seek at call 3 targets 0 to 9435 ms, and only
  // a zero from an even call ends the loop.
  for (unsigned call = 0; call < 20000 && total < (1u << 24); ++call) {
    if (call == 3) SeekVoc(state, source, uint32_t(data[22]) * 37u);
    uint32_t n = DecodeVoc(state, source, out.data(), sizes[call & 1]);
    total += n;
    if (n == 0 && (call & 1) == 0) break;
  }
  // The block list given to StartVocDecode is freed through the decode state.
  FreeVocBlocks(state.list);
  return 0;
}

extern "C" size_t LLVMFuzzerCustomSeedCount() { return 1; }

// The single seed is an every-block-type file, cut to the capacity offered.
extern "C" size_t LLVMFuzzerCustomSeed(size_t, uint8_t* out, size_t capacity) {
  auto bytes = kvl::testgen::MakeEveryBlockVoc(300);
  size_t n = bytes.size() < capacity ? bytes.size() : capacity;
  std::memcpy(out, bytes.data(), n);
  return n;
}
