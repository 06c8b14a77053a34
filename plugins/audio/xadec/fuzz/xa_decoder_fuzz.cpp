// Reads the header with every check off (the most permissive setting) and
// decodes the whole item with buffer sizes taken from the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/xadec/xa_decoder.h"
#include "tools/testgen/test_signal.h"
#include "tools/testgen/xa_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvl::audio::MemoryByteSource source({data, size});
  kvl::xadec::XaChecks checks{false, false, false, false, false, false};
  auto header = kvl::xadec::ReadXaHeader(source, checks);
  if (!header || !kvl::xadec::IsXaDecodable(*header)) return 0;
  std::vector<uint8_t> buffer(kvl::xadec::XaDataBufferSize(header->channels));
  kvl::xadec::XaDecodeState state{};
  kvl::xadec::StartXaDecode(state, *header, buffer.data());
  // Buffer sizes from the header's spare bytes: one of at least a frame,
  // one of any size from 1 byte.
  uint32_t sizes[2] = {state.frame_bytes + header->avg_bytes_per_second % 4096, 1u + header->format_tag % 4096};
  std::vector<uint8_t> out(8192);
  bool clip = header->bits_per_sample & 1;
  for (unsigned call = 0; call < 100000; ++call) {
    uint32_t n = kvl::xadec::DecodeXa(state, source, out.data(), sizes[call & 1], clip);
    if (n == 0 && (call & 1) == 0) break;
  }
  return 0;
}

extern "C" size_t LLVMFuzzerCustomSeedCount() { return 2; }

extern "C" size_t LLVMFuzzerCustomSeed(size_t index, uint8_t* out, size_t capacity) {
  uint16_t channels = uint16_t(1 + index);
  auto signal = kvl::testgen::MakeTestSignal(28 * 6, channels, 22050);
  auto bytes = kvl::testgen::EncodeXaFile({false, channels, 22050, std::nullopt}, signal);
  size_t n = bytes.size() < capacity ? bytes.size() : capacity;
  std::memcpy(out, bytes.data(), n);
  return n;
}
