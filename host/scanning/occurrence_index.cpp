#include "host/scanning/occurrence_index.h"

#include <cstring>

namespace kvl::scan {

void OccurrenceIndex::SetPatterns(const std::vector<Pattern>& patterns) {
  patterns_ = patterns;
  occurrences_.assign(patterns.size(), {});
  std::vector<const uint8_t*> bytes;
  std::vector<uint32_t> lengths;
  anyIndexed_ = false;
  for (const Pattern& p : patterns) {
    bytes.push_back(p.length >= 2 ? p.bytes : nullptr);
    lengths.push_back(p.length);
    anyIndexed_ = anyIndexed_ || p.length >= 2;
  }
  BuildCandidateFilter(bytes, lengths, filter_);
}

void OccurrenceIndex::Build(const uint8_t* data, size_t size) {
  for (auto& list : occurrences_) list.clear();
  if (!anyIndexed_ || size < 2) return;
  data_ = data;
  size_ = size;
  size_t x = RunKernel();
  // The last positions, where a whole step no longer fits, one by one;
  // window bytes past the block let every string through, and the
  // comparison then checks that the string fits.
  const CandidateTables& t = filter_.tables;
  for (; x + 1 < size; ++x) {
    unsigned buckets = t.byte[0][data[x]] & t.byte[1][data[x + 1]];
    if (x + 2 < size) buckets &= t.byte[2][data[x + 2]];
    if (buckets != 0) Compare(x, buckets);
  }
}

size_t OccurrenceIndex::RunKernel() {
  const CandidateTables& t = filter_.tables;
  switch (kernel_) {
#if defined(KVL_SCAN_SIMD)
    case ScanKernel::kAvx2: return FindCandidatesAvx2(t, data_, size_, &OnCandidate, this);
    case ScanKernel::kSsse3: return FindCandidatesSsse3(t, data_, size_, &OnCandidate, this);
#endif
    default: break;
  }
  // Portable: three table lookups per position, eight positions per step,
  // looked at one by one only when one of them is a candidate.
  const uint8_t* d = data_;
  size_t x = 0;
  for (; x + 8 + CandidateTables::kSlots - 1 <= size_; x += 8) {
    unsigned any = 0;
    for (size_t k = 0; k < 8; ++k) any |= t.byte[0][d[x + k]] & t.byte[1][d[x + k + 1]] & t.byte[2][d[x + k + 2]];
    if (any == 0) continue;
    for (size_t k = x; k < x + 8; ++k) {
      unsigned buckets = t.byte[0][d[k]] & t.byte[1][d[k + 1]] & t.byte[2][d[k + 2]];
      if (buckets != 0) Compare(k, buckets);
    }
  }
  return x;
}

void OccurrenceIndex::OnCandidate(void* self, size_t position, unsigned buckets) {
  static_cast<OccurrenceIndex*>(self)->Compare(position, buckets);
}

void OccurrenceIndex::Compare(size_t position, unsigned buckets) {
  for (; buckets != 0; buckets &= buckets - 1) {
    for (const BucketMember& m : filter_.buckets[__builtin_ctz(buckets)]) {
      if (position < m.windowOffset) continue;
      size_t start = position - m.windowOffset;
      const Pattern& p = patterns_[m.pattern];
      if (size_ - start < p.length) continue;
      if (std::memcmp(data_ + start, p.bytes, p.length) == 0) {
        occurrences_[m.pattern].push_back(static_cast<uint32_t>(start));
      }
    }
  }
}

}  // namespace kvl::scan
