// Finds, in one pass over a block, every place where each of a set of ID
// strings (two bytes or longer) begins and ends inside the block. Each
// string is represented by a window of its rarest bytes; a candidate loop
// tests many positions per step for all windows at once (with SIMD where
// the processor has it), and only at candidates are the strings compared.
// So a block is read once however many strings there are. Platform-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/scanning/candidate_tables.h"
#include "host/scanning/scan_kernel.h"

namespace kvl::scan {

struct Pattern {
  const uint8_t* bytes;
  uint32_t length;

  bool operator==(const Pattern& other) const = default;
};

class OccurrenceIndex {
 public:
  explicit OccurrenceIndex(ScanKernel kernel = BestScanKernel()) : kernel_(kernel) {}

  // Patterns shorter than two bytes are accepted but never indexed.
  void SetPatterns(const std::vector<Pattern>& patterns);
  const std::vector<Pattern>& Patterns() const { return patterns_; }

  // Collects the occurrences in data[0, size), overlapping ones included.
  void Build(const uint8_t* data, size_t size);
  // Start positions of pattern `i` in ascending order, each with the whole
  // pattern inside the block.
  const std::vector<uint32_t>& Occurrences(size_t i) const { return occurrences_[i]; }

 private:
  static void OnCandidate(void* self, size_t position, unsigned buckets);
  void Compare(size_t position, unsigned buckets);
  size_t RunKernel();

  ScanKernel kernel_;
  std::vector<Pattern> patterns_;
  CandidateFilter filter_;
  bool anyIndexed_ = false;
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  std::vector<std::vector<uint32_t>> occurrences_;
};

}  // namespace kvl::scan
