#include "host/scanning/member_scan.h"

namespace kvl::scan {

void ScanMember(MemberReader& member, BlockScanner& scanner, MemberScanCallbacks& callbacks,
                std::vector<uint8_t>& buffer) {
  member.SeekTo(0);
  // A member with a known size is at its end at 0 only when it is empty.
  const std::optional<uint64_t> size = member.Size();
  if (size ? *size == 0 : member.AtEnd()) return;
  std::optional<uint64_t> blockStart = member.Tell();
  std::optional<uint64_t> previousStart;
  for (;;) {
    // A reader that cannot say where it is, or that did not move on, would
    // make the loop read the same block forever.
    if (!blockStart || (previousStart && *blockStart <= *previousStart)) return;
    previousStart = blockStart;
    callbacks.BlockLoading();
    size_t n = member.Read(buffer.data(), buffer.size());
    if (n == 0) return;
    callbacks.BlockLoaded();
    callbacks.PrepareBlock(scanner);
    BlockOutcome outcome = scanner.ScanBlock(buffer.data(), n, *blockStart, callbacks);
    callbacks.FinishBlock(scanner, outcome);
    if (outcome.skipped) return;
    // Reading moved the member on by n bytes. When the next block follows
    // directly and no probe read the member in between, the member is
    // neither sought nor asked where it is, and its size tells whether it
    // is at its end: each of those calls costs a system call for a file on
    // disk.
    if (size && !outcome.probed && outcome.nextBlockStart == *blockStart + n) {
      if (outcome.nextBlockStart >= *size) return;
      blockStart = outcome.nextBlockStart;
      continue;
    }
    member.SeekTo(outcome.nextBlockStart);
    if (member.AtEnd()) return;
    blockStart = member.Tell();
  }
}

}  // namespace kvl::scan
