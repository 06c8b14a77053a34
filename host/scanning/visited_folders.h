// The folders a directory walk has entered, known by their identity on
// their volume rather than by the names that lead to them: a folder reached
// again through a link (one pointing to a parent makes an endless chain of
// names) is not walked twice. Platform-free.
#pragma once

#include <cstdint>
#include <set>
#include <utility>

namespace kvl::scan {

struct FolderIdentity {
  uint64_t volume = 0;  // the volume (Windows: its serial number; elsewhere its device)
  uint64_t index = 0;   // the folder's file index (inode) on that volume
};

class VisitedFolders {
 public:
  // True the first time `folder` is entered, false after.
  bool Enter(const FolderIdentity& folder) { return entered_.emplace(folder.volume, folder.index).second; }

 private:
  std::set<std::pair<uint64_t, uint64_t>> entered_;
};

}  // namespace kvl::scan
