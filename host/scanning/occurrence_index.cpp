#include "host/scanning/occurrence_index.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace kvl::scan {

namespace {

uint32_t PairAt(const uint8_t* p) { return p[0] | (uint32_t(p[1]) << 8); }

}  // namespace

void OccurrenceIndex::SetPatterns(const std::vector<Pattern>& patterns) {
  patterns_ = patterns;
  std::fill(std::begin(asFirst_), std::end(asFirst_), 0);
  std::fill(std::begin(asSecond_), std::end(asSecond_), 0);
  groups_.clear();
  occurrences_.assign(patterns.size(), {});
  for (uint32_t i = 0; i < patterns.size(); ++i) {
    if (patterns[i].length < 2) continue;
    uint32_t pair = PairAt(patterns[i].bytes);
    size_t g = 0;
    while (g < groups_.size() && groups_[g].pair != pair) ++g;
    if (g == groups_.size()) groups_.push_back(PairGroup{uint16_t(pair), {}});
    groups_[g].patterns.push_back(i);
    uint64_t bit = uint64_t(1) << (g % 64);
    asFirst_[patterns[i].bytes[0]] |= bit;
    asSecond_[patterns[i].bytes[1]] |= bit;
  }
}

void OccurrenceIndex::Build(const uint8_t* data, size_t size) {
  for (auto& list : occurrences_) list.clear();
  if (groups_.empty() || size < 2) return;
  // Sixteen pairs per step, each looked up independently; a step with a
  // candidate checks its pairs one by one (groups beyond 64 share bits,
  // which only adds candidates).
  const uint64_t* first = asFirst_;
  const uint64_t* second = asSecond_;
  size_t i = 0;
  for (; i + 17 <= size; i += 16) {
    const uint8_t* p = data + i;
    uint64_t any = 0;
#pragma GCC unroll 16
    for (size_t k = 0; k < 16; ++k) any |= first[p[k]] & second[p[k + 1]];
    if (any == 0) continue;
    for (size_t k = 0; k < 16; ++k) {
      if (first[p[k]] & second[p[k + 1]]) AddCandidate(data, size, i + k, PairAt(p + k));
    }
  }
  for (; i + 1 < size; ++i) {
    if (first[data[i]] & second[data[i + 1]]) AddCandidate(data, size, i, PairAt(data + i));
  }
}
void OccurrenceIndex::AddCandidate(const uint8_t* data, size_t size, size_t at, uint32_t pair) {
  for (const auto& group : groups_) {
    if (group.pair != pair) continue;
    for (uint32_t p : group.patterns) {
      const Pattern& pattern = patterns_[p];
      if (size - at < pattern.length) continue;
      if (std::memcmp(data + at + 2, pattern.bytes + 2, pattern.length - 2) == 0) {
        occurrences_[p].push_back(static_cast<uint32_t>(at));
      }
    }
    return;
  }
}

}  // namespace kvl::scan
