// The CMP header reader and decoder on arbitrary bytes: the first byte picks
// the checks, the data start and the decoding options, the header's spare
// bytes the output buffer sizes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "plugins/audio/cmpdec/cmp_decoder.h"
#include "plugins/audio/frame/memory_byte_source.h"
#include "tools/testgen/cmp_file.h"
#include "tools/testgen/test_signal.h"

using namespace kvl::cmpdec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // Bits 0 and 1 switch the bits and rate checks, bits 4 to 6 switch skip tail, clipping and
  // enhancement, and every bit from 2 up feeds the data start.
  uint8_t switches = data[0];
  kvl::audio::MemoryByteSource source({data + 1, size - 1});
  auto header = ReadCmpHeader(source, {bool(switches & 1), bool(switches & 2)});
  if (!header) return 0;
  // The result is ignored; the call only runs the overflow test on arbitrary length fields.
  CmpItemLength(*header);
  // For example, 0x53 shifted by 2 is 20, and 20 % 3 is 2, which gives kAfterAllValues.
  uint32_t offset = CmpDataOffset(CmpDataStart((switches >> 2) % 3));
  CmpDecodeOptions options{bool(switches & 16), {bool(switches & 32), bool(switches & 64)}};
  CmpTimeMs(*header, CmpCodedBytes(source.Size(), offset, options.skip_tail));
  std::vector<uint8_t> buffer(kCmpDataBufferSize);
  CmpDecodeState state{};
  StartCmpDecode(state, *header, buffer.data(), source, offset);
  // The two sizes alternate between calls; at most 300000 and 64 bytes, so both fit in out.
  uint32_t sizes[2] = {1u + header->length % 300000, 1u + header->sample_rate % 64};
  std::vector<uint8_t> out(300000);
  for (unsigned call = 0; call < 100000; ++call) {
    uint32_t n = DecodeCmp(state, source, out.data(), sizes[call & 1], options);
    // Decode must never claim more bytes than it was asked for.
    if (n > sizes[call & 1]) __builtin_trap();
    // A call that writes nothing while the source is exhausted ends the run; the 100000-call limit
    // bounds the rest.
    if (n == 0 && source.AtEnd()) break;
  }
  return 0;
}

extern "C" size_t LLVMFuzzerCustomSeedCount() { return 2; }

// Seed 0 is a 16-bit file behind switches 0x08 (no checks, start 0x45). Seed 1 is an 8-bit file
// behind 0x53 (both checks, start 0x45, tail skipped, enhancement on, clipping off). Each is cut
// to the capacity.
extern "C" size_t LLVMFuzzerCustomSeed(size_t index, uint8_t* out, size_t capacity) {
  auto signal = kvl::testgen::MakeTestSignal(300, 1, 22050);
  auto file = kvl::testgen::EncodeCmpFile({22050, uint16_t(index == 0 ? 16 : 8)}, signal);
  file.insert(file.begin(), uint8_t(index == 0 ? 0x08 : 0x53));
  size_t n = file.size() < capacity ? file.size() : capacity;
  std::memcpy(out, file.data(), n);
  return n;
}
