// Prepares the tables of the candidate loops for a set of ID strings: each
// string is looked for by a window of up to three consecutive bytes, the
// window of its bytes that are rarest in the data people scan (so that
// capitalised words in text do not make every other position a
// candidate), and the strings are spread over eight buckets.
// Platform-free.
#pragma once

#include <cstdint>
#include <vector>

#include "host/scanning/candidate_kernels.h"

namespace kvl::scan {

inline constexpr unsigned kCandidateBuckets = 8;

// A rough rank of how common a byte value is in game data, programs and
// text: 0 for the rarest, higher for more common values.
uint32_t ByteCommonness(uint8_t value);

// Where a string of `length` (>= 2) bytes is looked for: `width` bytes
// from `offset`.
struct FilterWindow {
  uint32_t offset;
  uint32_t width;
};
FilterWindow RarestWindow(const uint8_t* bytes, uint32_t length);

struct BucketMember {
  uint32_t pattern;  // index into the strings given
  uint32_t windowOffset;
};

struct CandidateFilter {
  CandidateTables tables;
  std::vector<BucketMember> buckets[kCandidateBuckets];
};

// Strings shorter than two bytes (null `bytes` entries) are left out.
void BuildCandidateFilter(const std::vector<const uint8_t*>& bytes, const std::vector<uint32_t>& lengths,
                          CandidateFilter& filter);

}  // namespace kvl::scan
