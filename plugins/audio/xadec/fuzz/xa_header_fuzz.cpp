// The XA header reader on arbitrary bytes, under every combination of checks.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/xadec/xa_header.h"
#include "plugins/audio/xadec/xa_length.h"
#include "tools/testgen/xa_file.h"

using kvl::xadec::XaChecks;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte switches the six checks on or off, one bit each; empty input turns all of them
  // off. The same byte is also the first tag byte the header parser sees.
  uint8_t switches = size != 0 ? data[0] : 0;
  XaChecks checks{bool(switches & 1), bool(switches & 2), bool(switches & 4),
                  bool(switches & 8), bool(switches & 16), bool(switches & 32)};
  kvl::audio::MemoryByteSource source({data, size});
  // Each accepted header is passed to the time, length and kind functions, so their arithmetic
  // runs on fields the checks let through.
  if (auto h = kvl::xadec::ReadXaHeader(source, checks)) {
    kvl::xadec::XaTimeMs(*h);
    kvl::xadec::XaItemLength(h->output_size, h->channels);
    kvl::xadec::XaKindText(*h);
  }
  return 0;
}

extern "C" size_t LLVMFuzzerCustomSeedCount() { return 2; }

extern "C" size_t LLVMFuzzerCustomSeed(size_t index, uint8_t* out, size_t capacity) {
  // Seed 0 is a mono "sound" header and seed 1 a stereo "music" header, both with an output size
  // of 5600.
  kvl::testgen::XaFileSpec wanted{index == 1, uint16_t(1 + index), 22050, std::nullopt};
  auto bytes = kvl::testgen::XaHeaderBytes(wanted, 5600);
  size_t n = bytes.size() < capacity ? bytes.size() : capacity;
  std::memcpy(out, bytes.data(), n);
  return n;
}
