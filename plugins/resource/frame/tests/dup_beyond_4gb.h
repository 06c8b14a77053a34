// A DSND file with two sounds named DUP whose first entry puts its data
// beyond 4 GB (a damaged directory): that sound cannot be opened, the
// second can.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/testgen/archive_builder.h"

namespace kvl::archive::test {

inline const std::vector<uint8_t> kSecondDup = {3, 4, 5};

inline std::vector<uint8_t> DupBeyond4Gb() {
  std::vector<uint8_t> file =
      testgen::BuildArchive(testgen::ArchiveKind::Dsnd, {{"DUP", {1, 2}}, {"DUP", kSecondDup}});
  testgen::PutLe32(file, 12 + 16, 0xFFFFFFF0);  // the first entry's data offset
  return file;
}

}  // namespace kvl::archive::test
