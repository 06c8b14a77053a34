// Reads a member block by block and searches every block for the ID
// strings, as scanning a file does for each member of a resource.
// Platform-free: the member comes through MemberReader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/scanning/block_scanner.h"

namespace kvl::scan {

inline constexpr size_t kScanBlockSize = 64000;

// The opened member (a resource plug-in's handle).
class MemberReader {
 public:
  virtual ~MemberReader() = default;
  virtual void SeekTo(uint64_t offset) = 0;
  virtual std::optional<uint64_t> Tell() = 0;  // nothing when unknown
  virtual bool AtEnd() = 0;
  // The member's size when known; asked once per scan.
  virtual std::optional<uint64_t> Size() { return std::nullopt; }
  // Bytes read into buffer, 0 at the end or on failure.
  virtual size_t Read(uint8_t* buffer, size_t size) = 0;
};

class MemberScanCallbacks : public ScanCallbacks {
 public:
  virtual void BlockLoading() {}
  virtual void BlockLoaded() {}
  // Before each block: the records to search it with (a plug-in may change
  // its ID-string count while loaded). After it: their states.
  virtual void PrepareBlock(BlockScanner& /*scanner*/) {}
  virtual void FinishBlock(BlockScanner& /*scanner*/, const BlockOutcome& /*outcome*/) {}
};

// Scans from the member's start until its end or Skip. `buffer` holds at
// least one block (kScanBlockSize bytes for the program's scan). When the
// member's size is known, it is sought, and asked where it is and whether
// it is at its end, only where a probe read it or the next block does not
// follow the last one read; a position at or past its size is its end.
void ScanMember(MemberReader& member, BlockScanner& scanner, MemberScanCallbacks& callbacks,
                std::vector<uint8_t>& buffer);

}  // namespace kvl::scan
