// The shuffle candidate loop on 32-byte vectors; compiled with -mavx2 and
// called only where the processor and the system support AVX2. The byte
// shuffle works within each 16-byte half, so the tables are repeated in
// both halves.
#include <immintrin.h>

#include "host/scanning/simd_candidates.h"

namespace kvl::scan {
namespace {

struct Avx2 {
  using Reg = __m256i;
  static constexpr size_t kWidth = 32;
  static Reg Table(const uint8_t* t) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t)));
  }
  static Reg Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static Reg Nibbles(Reg v) { return _mm256_and_si256(v, _mm256_set1_epi8(0x0F)); }
  static Reg HighNibbles(Reg v) { return _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0F)); }
  static Reg Shuffle(Reg table, Reg nibbles) { return _mm256_shuffle_epi8(table, nibbles); }
  static Reg And(Reg a, Reg b) { return _mm256_and_si256(a, b); }
  static uint32_t NonZeroLanes(Reg r) {
    return ~static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(r, _mm256_setzero_si256())));
  }
  static void Store(uint8_t* p, Reg r) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), r); }
};

}  // namespace

size_t FindCandidatesAvx2(const CandidateTables& tables, const uint8_t* data, size_t size,
                          CandidateFound found, void* context) {
  return simd::FindCandidatesWithShuffles<Avx2>(tables, data, size, found, context);
}

}  // namespace kvl::scan
