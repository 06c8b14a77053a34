#include "host/scanning/member_scan.h"

namespace kvl::scan {

void ScanMember(MemberReader& member, BlockScanner& scanner, MemberScanCallbacks& callbacks,
                std::vector<uint8_t>& buffer) {
  member.SeekTo(0);
  if (member.AtEnd()) return;
  std::optional<uint64_t> previousStart;
  for (;;) {
    std::optional<uint64_t> blockStart = member.Tell();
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
    member.SeekTo(outcome.nextBlockStart);
    if (member.AtEnd()) return;
  }
}

}  // namespace kvl::scan
