// The shuffle candidate loop on 16-byte vectors; compiled with -mssse3 and
// called only where the processor has SSSE3.
#include <tmmintrin.h>

#include "host/scanning/simd_candidates.h"

namespace kvl::scan {
namespace {

// Supplies the 16-lane operations that simd::FindCandidatesWithShuffles is written against.
struct Ssse3 {
  using Reg = __m128i;
  static constexpr size_t kWidth = 16;
  static Reg Table(const uint8_t* t) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(t)); }
  static Reg Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static Reg Nibbles(Reg v) { return _mm_and_si128(v, _mm_set1_epi8(0x0F)); }
  // SSE has no byte shift, so the 16-bit lanes are shifted and the bits pulled in from the
  // neighbouring byte are masked off.
  static Reg HighNibbles(Reg v) { return _mm_and_si128(_mm_srli_epi16(v, 4), _mm_set1_epi8(0x0F)); }
  static Reg Shuffle(Reg table, Reg nibbles) { return _mm_shuffle_epi8(table, nibbles); }
  static Reg And(Reg a, Reg b) { return _mm_and_si128(a, b); }
  static uint32_t NonZeroLanes(Reg r) {
    // The compare marks zero lanes and movemask takes one bit per lane. The inversion then marks
    // the nonzero lanes, and the mask drops the upper 16 bits that the inversion set.
    return ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(r, _mm_setzero_si128()))) & 0xFFFFu;
  }
  static void Store(uint8_t* p, Reg r) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), r); }
};

}  // namespace

size_t FindCandidatesSsse3(const CandidateTables& tables, const uint8_t* data, size_t size,
                           CandidateFound found, void* context) {
  return simd::FindCandidatesWithShuffles<Ssse3>(tables, data, size, found, context);
}

}  // namespace kvl::scan
