#include "host/scanning/occurrence_index.h"

#include <cstring>

namespace kvl::scan {

namespace {

uint32_t PairAt(const uint8_t* p) { return p[0] | (uint32_t(p[1]) << 8); }

bool PairBit(const uint64_t* bits, uint32_t pair) { return (bits[pair >> 6] >> (pair & 63)) & 1; }

}  // namespace

void OccurrenceIndex::SetPatterns(const std::vector<Pattern>& patterns) {
  patterns_ = patterns;
  pairBits_.assign(65536 / 64, 0);
  groups_.clear();
  occurrences_.assign(patterns.size(), {});
  for (uint32_t i = 0; i < patterns.size(); ++i) {
    if (patterns[i].length < 2) continue;
    uint32_t pair = PairAt(patterns[i].bytes);
    pairBits_[pair >> 6] |= uint64_t(1) << (pair & 63);
    PairGroup* group = nullptr;
    for (auto& g : groups_) {
      if (g.pair == pair) group = &g;
    }
    if (group == nullptr) group = &groups_.emplace_back(PairGroup{uint16_t(pair), {}});
    group->patterns.push_back(i);
  }
}

void OccurrenceIndex::Build(const uint8_t* data, size_t size) {
  for (auto& list : occurrences_) list.clear();
  if (groups_.empty() || size < 2) return;
  const uint64_t* bits = pairBits_.data();
  const size_t last = size - 1;
  size_t i = 0;
  // Eight pairs per step from one 64-bit load; a step with a candidate
  // falls back to checking its pairs one by one.
  for (; i + 9 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, data + i, 8);
    uint64_t next = word >> 8 | uint64_t(data[i + 8]) << 56;
    bool any = false;
    for (int k = 0; k < 8; ++k) {
      uint32_t pair = uint32_t((word >> (8 * k)) & 0xFF) | uint32_t((next >> (8 * k)) & 0xFF) << 8;
      any |= PairBit(bits, pair);
    }
    if (!any) continue;
    for (int k = 0; k < 8; ++k) {
      uint32_t pair = PairAt(data + i + k);
      if (PairBit(bits, pair)) AddCandidate(data, size, i + k, pair);
    }
  }
  for (; i < last; ++i) {
    uint32_t pair = PairAt(data + i);
    if (PairBit(bits, pair)) AddCandidate(data, size, i, pair);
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
