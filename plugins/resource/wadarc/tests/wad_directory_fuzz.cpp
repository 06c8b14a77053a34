// Detection, listing and member lookup of WAD directories on any bytes.
#include "plugins/resource/frame/tests/archive_fuzz.h"
#include "plugins/resource/wadarc/wad_format.h"

// Each input goes through detection, listing and lookup with the WAD description; libFuzzer
// expects 0 back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvl::archive::FuzzArchive(kvl::archive::kWadFormat, data, size);
  return 0;
}

extern "C" size_t LLVMFuzzerCustomSeedCount() { return kvl::archive::kArchiveSeedCount; }

extern "C" size_t LLVMFuzzerCustomSeed(size_t index, uint8_t* out, size_t capacity) {
  using kvl::testgen::ArchiveKind;
  // The seeds are the shared archive seeds built as WAD files.
  return kvl::archive::ArchiveSeed(index, ArchiveKind::Wad, ArchiveKind::Wad, out, capacity);
}
