// Detection, listing and member lookup of DSND directories on any bytes.
#include "plugins/resource/frame/tests/archive_fuzz.h"
#include "plugins/resource/dsndarc/dsnd_format.h"

// Runs detection, listing and lookup of the DSND format on whatever bytes it is given; the result
// is always 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvl::archive::FuzzArchive(kvl::archive::kDsndFormat, data, size);
  return 0;
}

extern "C" size_t LLVMFuzzerCustomSeedCount() { return kvl::archive::kArchiveSeedCount; }

extern "C" size_t LLVMFuzzerCustomSeed(size_t index, uint8_t* out, size_t capacity) {
  using kvl::testgen::ArchiveKind;
  // Seeds come from generated files of both kinds the format detects, DSND and PIG.
  return kvl::archive::ArchiveSeed(index, ArchiveKind::Dsnd, ArchiveKind::Pig, out, capacity);
}
