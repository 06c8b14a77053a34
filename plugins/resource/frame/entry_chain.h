// An ArchiveEntry chain under construction: records come zero-filled from
// the global heap; an unfinished chain is freed whole.
#pragma once

#include <string>

#include "plugin/kvl_plugin.h"

namespace kvl::archive {

class EntryChain {
 public:
  EntryChain() = default;
  EntryChain(const EntryChain&) = delete;
  EntryChain& operator=(const EntryChain&) = delete;
  ~EntryChain() { FreeEntryChain(Release()); }

  // False when the record cannot be allocated.
  bool Append(const std::string& name);
  // The chain (null when empty); the caller owns it.
  ArchiveEntry* Release();

  static void FreeEntryChain(ArchiveEntry* list);

 private:
  ArchiveEntry* head_ = nullptr;
  ArchiveEntry* tail_ = nullptr;
};

BOOL WINAPI FreeEntries(ArchiveEntry* list);

}  // namespace kvl::archive
