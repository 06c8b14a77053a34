// Detection, listing and member lookup of DSND directories on any bytes.
#include <cstddef>
#include <cstdint>

#include "plugins/resource/frame/archive_fuzz.h"
#include "tools/testgen/archive_builder.h"
#include "plugins/resource/dsndarc/dsnd_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvl::archive::FuzzArchive(kvl::archive::kDsndFormat, data, size);
  return 0;
}

// Seeds: a small archive with a duplicate name, a name at the width limit
// and an empty member, and one with many members.
extern "C" size_t LLVMFuzzerCustomSeedCount() { return 3; }

extern "C" size_t LLVMFuzzerCustomSeed(size_t index, uint8_t* out, size_t capacity) {
  using kvl::testgen::ArchiveKind;
  std::vector<kvl::testgen::ArchiveMember> members = {
      {"A.VOC", {1, 2, 3}}, {"LONGNAME1234", {4, 5}}, {"A.VOC", {6}}, {"E", {}}};
  if (index == 2) members = kvl::testgen::NumberedMembers(300, 3);
  ArchiveKind kind = index == 1 ? ArchiveKind::Pig : ArchiveKind::Dsnd;
  return kvl::archive::CopySeed(kvl::testgen::BuildArchive(kind, members), out, capacity);
}
