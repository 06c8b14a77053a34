// Searches one block of a member for the ID strings of the audio plug-ins,
// record by record, and asks the caller to probe every hit.
//
// Each record is a Knuth-Morris-Pratt automaton whose state (the number of
// leading bytes matched) carries over from one block to the next, so an ID
// string split by a block boundary is found, with an offset in the previous
// block. A match resets the automaton. After a rejected hit the search goes
// on right behind the ID string; after a verified item it goes on at the
// offset the probe returned. The next block starts at the farthest position
// any record's search reached; when that lies beyond the block, every
// record's state is cleared. Hits, their order and their offsets are those
// of feeding every byte to every automaton in turn; the scanner gets there
// faster by finding all ID strings of a block in one pass first.
// Platform-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/scanning/occurrence_index.h"

namespace kvl::scan {

// One ID string with its search state.
struct IdRecord {
  const uint8_t* bytes;
  uint32_t length;          // > 0
  const uint32_t* failure;  // `length` values
  uint32_t matched;         // leading bytes matched so far
};

class ScanCallbacks {
 public:
  virtual ~ScanCallbacks() = default;
  // Polled before each search step, as the user's Skip.
  virtual bool SkipRequested() { return false; }
  // The search for record `record` in this block begins.
  virtual void SearchStarted(size_t /*record*/) {}
  // Record `record`'s ID string begins at `offset` of the member (negative
  // when its first bytes came before the member). Returns the offset at
  // which the search goes on when an item was verified there, nothing when
  // the hit is rejected.
  virtual std::optional<uint64_t> Probe(size_t record, int64_t offset) = 0;
};

struct BlockOutcome {
  bool skipped = false;         // the search stopped on Skip
  uint64_t nextBlockStart = 0;  // member offset of the next block
  bool matchesReset = false;    // an item reached past the block
  bool probed = false;          // a hit was probed (probes read the member)
};

class BlockScanner {
 public:
  // The candidate loop is the fastest the processor has unless one is named.
  explicit BlockScanner(ScanKernel kernel = BestScanKernel()) : index_(kernel) {}

  // The records searched, in search order. Keeps the prepared tables when
  // the ID strings are the same as before.
  void SetRecords(const std::vector<IdRecord>& records);
  std::vector<IdRecord>& Records() { return records_; }
  // To be called after Records() was changed in place (no allocation when
  // the same ID strings come back, as they do block after block).
  void RecordsChanged();

  // Searches data[0, size), the block that starts at `blockStart` of the
  // member. With no record the next block simply follows this one.
  BlockOutcome ScanBlock(const uint8_t* data, size_t size, uint64_t blockStart,
                         ScanCallbacks& callbacks);

 private:
  std::vector<IdRecord> records_;
  OccurrenceIndex index_;
};

}  // namespace kvl::scan
