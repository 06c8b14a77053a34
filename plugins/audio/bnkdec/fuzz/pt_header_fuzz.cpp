// The PT header parser on any bytes, as a single sound or as a bank sound
// at an offset taken from the input, then a bounded decode of what it
// accepts.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "plugins/audio/bnkdec/bnk_decoder.h"
#include "plugins/audio/frame/memory_byte_source.h"
#include "tools/testgen/bnk_file.h"
#include "tools/testgen/test_signal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kvl::bnkdec;
  if (size < 2) return 0;
  uint32_t bank_offset = data[0] | uint32_t(data[1]) << 8;
  kvl::audio::MemoryByteSource source({data + 2, size - 2});
  std::optional<PtHeader> header = FindBnkHeader(source, bank_offset);
  if (!header || !IsBnkDecodable(*header)) return 0;
  std::vector<uint8_t> buffer(kBnkDataBufferSize), out(1000 + (data[0] & 0x7F) * 64);
  BnkDecodeState state{};
  StartBnkDecode(state, *header, buffer.data(), source);
  for (int call = 0; call < 100000; ++call) {
    if (DecodeBnk(state, source, out.data(), uint32_t(out.size()), data[1] & 1) == 0) break;
  }
  return 0;
}

extern "C" size_t LLVMFuzzerCustomSeedCount() { return 2; }

extern "C" size_t LLVMFuzzerCustomSeed(size_t index, uint8_t* out, size_t capacity) {
  kvl::testgen::PtSoundSpec sound{uint16_t(1 + index), 11025, 7,
                                  kvl::testgen::MakeTestSignal(70, unsigned(1 + index), 11025)};
  std::vector<uint8_t> bytes = {0, 0};
  std::vector<uint8_t> eas = kvl::testgen::MakeEasFile(sound);
  bytes.insert(bytes.end(), eas.begin(), eas.end());
  size_t n = bytes.size() < capacity ? bytes.size() : capacity;
  std::memcpy(out, bytes.data(), n);
  return n;
}
