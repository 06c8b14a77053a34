// The APC header reader and decoder on arbitrary bytes: the first byte picks
// the checks and the decoding options, the header's spare bytes the output
// buffer sizes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "plugins/audio/apcdec/apc_decoder.h"
#include "plugins/audio/frame/memory_byte_source.h"
#include "tools/testgen/apc_file.h"
#include "tools/testgen/test_signal.h"

using namespace kvl::apcdec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  uint8_t switches = data[0];
  kvl::audio::MemoryByteSource source({data + 1, size - 1});
  // Bits 1, 2 and 4 of the first byte switch the version, rate and channel checks; the remaining
  // bytes are the file.
  auto header = ReadApcHeader(source, {bool(switches & 1), bool(switches & 2), bool(switches & 4)});
  if (!header) return 0;
  // The results are discarded; the calls only exercise the time and length arithmetic.
  ApcTimeMs(*header);
  ApcItemLength(*header);
  kvl::audio::ImaOptions options{bool(switches & 8), bool(switches & 16)};
  std::vector<uint8_t> buffer(kApcDataBufferSize);
  ApcDecodeState state{};
  StartApcDecode(state, *header, buffer.data());
  // Two request sizes alternate. The first is up to 300000, the size of out. The second is 1 to
  // 64, so requests below 4 bytes, which return 0, also occur.
  uint32_t sizes[2] = {1u + header->samples % 300000, 1u + header->sample_rate % 64};
  std::vector<uint8_t> out(300000);
  for (unsigned call = 0; call < 100000; ++call) {
    uint32_t n = DecodeApc(state, source, out.data(), sizes[call & 1], options);
    // Stops the run when a call writes more bytes than were asked for.
    if (n > sizes[call & 1]) __builtin_trap();
    // A 0 with data left, from a request under 4 bytes, does not stop the loop; the call count
    // bounds it instead.
    if (n == 0 && source.AtEnd()) break;
  }
  return 0;
}

extern "C" size_t LLVMFuzzerCustomSeedCount() { return 2; }

extern "C" size_t LLVMFuzzerCustomSeed(size_t index, uint8_t* out, size_t capacity) {
  // Index 0 gives a mono seed and index 1 a stereo one.
  uint16_t channels = uint16_t(1 + index);
  kvl::testgen::ApcFileSpec form{channels, 22050, {100, -100}, "1.20", std::nullopt};
  auto file = kvl::testgen::EncodeApcFile(form, kvl::testgen::MakeTestSignal(300, channels, 22050));
  // The leading switch byte: 0x08 sets only the first decoding option with no checks, and 0x1F
  // sets all five bits.
  file.insert(file.begin(), uint8_t(index == 0 ? 0x08 : 0x1F));
  // The seed is cut to fit the space offered.
  size_t n = file.size() < capacity ? file.size() : capacity;
  std::memcpy(out, file.data(), n);
  return n;
}
