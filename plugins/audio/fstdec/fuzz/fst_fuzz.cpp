// The FST header and table readers, the item length walk and the decoder
// with seeking on arbitrary bytes, every check off; buffer sizes and the
// seek time come from the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/fstdec/fst_decoder.h"
#include "tools/testgen/fst_file.h"

using namespace kvl::fstdec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // With every check off, any header values reach the decoder.
  const FstChecks none{false, false, false, false, false, false, false};
  kvl::audio::MemoryByteSource source({data, size});
  // Only the walk itself is exercised. ReadFstHeader seeks back to 0 afterwards.
  FstItemLengthAt(source, 0, none);
  auto header = ReadFstHeader(source, none);
  if (!header) return 0;
  uint8_t* table = ReadFstTable(source, *header);
  if (table == nullptr) return 0;
  FstTimeMs(*header, table);
  FstDecodeState state{};
  StartFstDecode(state, *header, table);
  // The header has been read, so the input holds at least 32 bytes. The even calls get 1 to 17086
  // bytes and the odd calls get 1 to 16, which may be smaller than a sample.
  uint32_t sizes[2] = {1u + data[4] * 67u, 1u + data[8] % 16};
  std::vector<uint8_t> out(sizes[0] > sizes[1] ? sizes[0] : sizes[1]);
  for (unsigned call = 0; call < 100000; ++call) {
    // Seeks once, after two decode calls, to up to 10455 ms.
    if (call == 2) SeekFst(state, source, uint32_t(data[12]) * 41u);
    uint32_t n = DecodeFst(state, source, out.data(), sizes[call & 1]);
    // Only an even call ends the loop, because an odd buffer smaller than a sample returns 0
    // without the audio being at its end.
    if (n == 0 && (call & 1) == 0) break;
  }
  // The state owns the table handed to StartFstDecode.
  std::free(state.table);
  return 0;
}

extern "C" size_t LLVMFuzzerCustomSeedCount() { return 1; }

// The single seed is a valid 8000 Hz video holding 9600 bytes of PCM with a lead-in of 1, cut down
// to the capacity.
extern "C" size_t LLVMFuzzerCustomSeed(size_t, uint8_t* out, size_t capacity) {
  kvl::testgen::FstHeaderSpec header;
  header.rate = 8000;
  std::vector<uint8_t> pcm(8000 / 10 * 2 * 6, 0x40);
  auto bytes = kvl::testgen::MakeFstVideo(header, pcm, 1);
  size_t n = bytes.size() < capacity ? bytes.size() : capacity;
  std::memcpy(out, bytes.data(), n);
  return n;
}
