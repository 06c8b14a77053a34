// Finds, in one pass over a block, every place where each of a set of ID
// strings (two bytes or longer) begins and ends inside the block. The
// strings are grouped by their first two bytes; every byte of the block is
// looked up once as a possible first byte and once as a possible second
// byte of a group, and only where both agree are the strings compared. So
// a block is read once however many strings there are. Platform-free.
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
  // Bit (group % 64) is set in asFirst[b] when group's first byte is b and
  // in asSecond[b] when its second byte is b.
  uint64_t asFirst_[256] = {};
  uint64_t asSecond_[256] = {};
  std::vector<PairGroup> groups_;
  std::vector<std::vector<uint32_t>> occurrences_;
};

}  // namespace kvl::scan
