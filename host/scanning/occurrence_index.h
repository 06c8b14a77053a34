// Finds, in one pass over a block, every place where each of a set of ID
// strings (two bytes or longer) begins and ends inside the block. The pass
// looks up each pair of neighbouring bytes in a bit table of the strings'
// first two bytes, so a block is read once however many strings there are.
// Platform-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvl::scan {

struct Pattern {
  const uint8_t* bytes;
  uint32_t length;

  bool operator==(const Pattern& other) const = default;
};

class OccurrenceIndex {
 public:
  // Patterns shorter than two bytes are accepted but never indexed.
  void SetPatterns(const std::vector<Pattern>& patterns);
  const std::vector<Pattern>& Patterns() const { return patterns_; }

  // Collects the occurrences in data[0, size), overlapping ones included.
  void Build(const uint8_t* data, size_t size);
  // Start positions of pattern `i` in ascending order, each with the whole
  // pattern inside the block.
  const std::vector<uint32_t>& Occurrences(size_t i) const { return occurrences_[i]; }

 private:
  struct PairGroup {
    uint16_t pair;
    std::vector<uint32_t> patterns;
  };
  void AddCandidate(const uint8_t* data, size_t size, size_t at, uint32_t pair);

  std::vector<Pattern> patterns_;
  std::vector<uint64_t> pairBits_;  // one bit per value of (byte | next byte << 8)
  std::vector<PairGroup> groups_;
  std::vector<std::vector<uint32_t>> occurrences_;
};

}  // namespace kvl::scan
