// The candidate loop for instruction sets with a byte shuffle (SSSE3 and
// AVX2), written once over the vector type: each window slot's byte is
// split into its two nibbles, each nibble looks up its bucket bits with one
// shuffle, and a position is a candidate where a bucket bit survives in
// every slot. Included only by the files compiled for those instruction
// sets.
#pragma once

#include "host/scanning/candidate_kernels.h"

namespace kvl::scan::simd {

// V provides: Reg, kWidth, Table(const uint8_t[16]), Load(p), Nibbles(reg)
// (the low nibbles), HighNibbles(reg), Shuffle(table, nibbles), And(a, b),
// NonZeroLanes(reg) (bit i set for each non-zero byte i) and Store(p, reg).
template <class V>
size_t FindCandidatesWithShuffles(const CandidateTables& t, const uint8_t* data, size_t size,
                                  CandidateFound found, void* context) {
  using Reg = typename V::Reg;
  constexpr size_t kWidth = V::kWidth;
  const Reg low0 = V::Table(t.lowNibble[0]), high0 = V::Table(t.highNibble[0]);
  const Reg low1 = V::Table(t.lowNibble[1]), high1 = V::Table(t.highNibble[1]);
  const Reg low2 = V::Table(t.lowNibble[2]), high2 = V::Table(t.highNibble[2]);
  size_t x = 0;
  for (; x + kWidth + CandidateTables::kSlots - 1 <= size; x += kWidth) {
    Reg v0 = V::Load(data + x), v1 = V::Load(data + x + 1), v2 = V::Load(data + x + 2);
    Reg r0 = V::And(V::Shuffle(low0, V::Nibbles(v0)), V::Shuffle(high0, V::HighNibbles(v0)));
    Reg r1 = V::And(V::Shuffle(low1, V::Nibbles(v1)), V::Shuffle(high1, V::HighNibbles(v1)));
    Reg r2 = V::And(V::Shuffle(low2, V::Nibbles(v2)), V::Shuffle(high2, V::HighNibbles(v2)));
    Reg r = V::And(V::And(r0, r1), r2);
    uint32_t lanes = V::NonZeroLanes(r);
    if (lanes == 0) continue;
    uint8_t buckets[kWidth];
    V::Store(buckets, r);
    for (; lanes != 0; lanes &= lanes - 1) {
      unsigned lane = static_cast<unsigned>(__builtin_ctz(lanes));
      found(context, x + lane, buckets[lane]);
    }
  }
  return x;
}

}  // namespace kvl::scan::simd
