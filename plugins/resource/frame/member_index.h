// An archive's directory read once and kept: where each back-to-back
// member starts and which members bear each name, so that opening any
// member by index or by name costs one entry read instead of a walk over
// the directory before it. Platform-free.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "plugins/resource/frame/archive_directory.h"

namespace kvl::archive {

class MemberIndex {
 public:
  // Walks the whole directory (in blocks). The index covers the entries up
  // to where the directory ends, as a walk would find them. Null when
  // memory runs out on the way (a directory of many millions of entries in
  // a 32-bit process): without an index, lookups walk the directory.
  static std::shared_ptr<const MemberIndex> Build(ByteReader& file, const ArchiveFormat& format,
                                                  const OpenedDirectory& opened);

  // Entries covered.
  uint32_t Count() const { return count_; }
  // Where member `index` (below Count()) starts when data lies back to
  // back; the directory's data start plus the sizes before it.
  std::optional<uint64_t> BackToBackStart(uint32_t index) const;
  // The members whose directory name may be `name`, in directory order;
  // the caller compares the names (different names can share a key).
  std::vector<uint32_t> Candidates(std::string_view name) const;

 private:
  uint32_t count_ = 0;
  std::vector<uint64_t> starts_;                     // back-to-back formats only
  std::vector<std::pair<uint64_t, uint32_t>> keys_;  // (name key, index), sorted
};

}  // namespace kvl::archive
