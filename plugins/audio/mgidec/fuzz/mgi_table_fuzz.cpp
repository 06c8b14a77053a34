// The MGI header and table search on any bytes, with checks chosen by the
// input, then the section records and a bounded decode of what was found.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/mgidec/mgi_decoder.h"
#include "tools/testgen/mgi_file.h"
#include "tools/testgen/test_signal.h"

// The first input byte selects the six checks (bits 0 to 5), clipping (bit 6) and 0 to 12 extra
// output bytes (bits 6 and 7); the rest of the input is the item.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kvl::mgidec;
  if (size < 1) return 0;
  uint8_t flags = data[0];
  kvl::audio::MemoryByteSource source({data + 1, size - 1});
  MgiChecks checks{bool(flags & 1), bool(flags & 2), bool(flags & 4), bool(flags & 8), bool(flags & 16),
                   bool(flags & 32)};
  std::optional<MgiHeader> header = ReadMgiHeader(source, 0, checks);
  if (!header) return 0;
  uint64_t total = 0;
  // A first pass without records checks the table and totals the decoded sizes before anything is
  // allocated for it.
  if (ReadMgiSections(source, *header, checks, nullptr, &total) != MgiTableResult::kAccepted) return 0;
  std::vector<MgiSection> sections(header->count);  // bounded by the input's size
  ReadMgiSections(source, *header, checks, sections.data(), nullptr);
  std::vector<uint8_t> buffer(kMgiDataBufferSize), out(4096 + 4 * (flags >> 6));
  MgiDecodeState state{};
  StartMgiDecode(state, sections.data(), header->count, buffer.data(), source);
  // At most 100000 calls; after the fourth, one seek to a time taken from the total keeps the seek
  // path in use.
  for (int call = 0; call < 100000; ++call) {
    if (DecodeMgi(state, source, out.data(), uint32_t(out.size()), flags & 64) == 0) break;
    if (call == 3) SeekMgi(state, source, uint32_t(total % 5000));
  }
  return 0;
}

extern "C" size_t LLVMFuzzerCustomSeedCount() { return 2; }

extern "C" size_t LLVMFuzzerCustomSeed(size_t index, uint8_t* out, size_t capacity) {
  kvl::testgen::MgiFileSpec form;
  // Seed 1 moves the table 16 bytes further from the header, so the search has to step over filler
  // pairs.
  form.filler.assign(index * 16, 0);
  form.sections.push_back({kvl::testgen::MakeTestSignal(56, 2, 22050), kvl::testgen::MakeTestSignal(3, 2, 22050), 0});
  std::vector<uint8_t> bytes = kvl::testgen::MakeMgiFile(form).bytes;
  // Flag byte 60 switches on bits 2 to 5 (section count, data start, indices, last section),
  // leaving both unknown checks and clipping off.
  bytes.insert(bytes.begin(), uint8_t(60));
  // A seed larger than the capacity is cut short.
  size_t n = bytes.size() < capacity ? bytes.size() : capacity;
  std::memcpy(out, bytes.data(), n);
  return n;
}
