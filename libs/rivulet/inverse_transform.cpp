#include "libs/rivulet/inverse_transform.h"

namespace kvl::rivulet {
namespace {

// The pair step over m rows of s values: rows t and t+1 (t even) become
// r0 + 2 r1 + x and 2 x - r1 - y, after which (r0, r1) = (x, y); one
// (r0, r1) per column, carried in and out through r0/r1. 32-bit arithmetic
// wraps.
void PairStep(int32_t* rows, int s, int m, int32_t* __restrict r0, int32_t* __restrict r1) {
  for (int t = 0; t < m; t += 2) {
    int32_t* __restrict a = rows + size_t(t) * s;
    int32_t* __restrict b = a + s;
    for (int j = 0; j < s; ++j) {
      uint32_t x = uint32_t(a[j]);
      uint32_t y = uint32_t(b[j]);
      uint32_t p = uint32_t(r0[j]);
      uint32_t q = uint32_t(r1[j]);
      a[j] = int32_t(p + 2 * q + x);
      b[j] = int32_t(2 * x - q - y);
      r0[j] = int32_t(x);
      r1[j] = int32_t(y);
    }
  }
}

// The same for a single column: the m values are consecutive.
void PairStepWidth1(int32_t* values, int m, int32_t* r0, int32_t* r1) {
  uint32_t p = uint32_t(*r0);
  uint32_t q = uint32_t(*r1);
  for (int t = 0; t < m; t += 2) {
    uint32_t x = uint32_t(values[t]);
    uint32_t y = uint32_t(values[t + 1]);
    values[t] = int32_t(p + 2 * q + x);
    values[t + 1] = int32_t(2 * x - q - y);
    p = x;
    q = y;
  }
  *r0 = int32_t(p);
  *r1 = int32_t(q);
}

// Two columns: m rows of two values.
void PairStepWidth2(int32_t* values, int m, int32_t* r0, int32_t* r1) {
  uint32_t p0 = uint32_t(r0[0]), p1 = uint32_t(r0[1]);
  uint32_t q0 = uint32_t(r1[0]), q1 = uint32_t(r1[1]);
  for (int t = 0; t < m; t += 2) {
    int32_t* v = values + 2 * t;
    uint32_t x0 = uint32_t(v[0]), x1 = uint32_t(v[1]);
    uint32_t y0 = uint32_t(v[2]), y1 = uint32_t(v[3]);
    v[0] = int32_t(p0 + 2 * q0 + x0);
    v[1] = int32_t(p1 + 2 * q1 + x1);
    v[2] = int32_t(2 * x0 - q0 - y0);
    v[3] = int32_t(2 * x1 - q1 - y1);
    p0 = x0, p1 = x1, q0 = y0, q1 = y1;
  }
  r0[0] = int32_t(p0), r0[1] = int32_t(p1);
  r1[0] = int32_t(q0), r1[1] = int32_t(q1);
}

// A narrow width known at compile time: the carried pairs stay in
// registers for the whole pass.
template <int S>
void PairStepNarrow(int32_t* values, int m, int32_t* r0, int32_t* r1) {
  uint32_t p[S], q[S];
  for (int j = 0; j < S; ++j) {
    p[j] = uint32_t(r0[j]);
    q[j] = uint32_t(r1[j]);
  }
  for (int t = 0; t < m; t += 2) {
    int32_t* a = values + t * S;
    int32_t* b = a + S;
    for (int j = 0; j < S; ++j) {
      uint32_t x = uint32_t(a[j]);
      uint32_t y = uint32_t(b[j]);
      a[j] = int32_t(p[j] + 2 * q[j] + x);
      b[j] = int32_t(2 * x - q[j] - y);
      p[j] = x;
      q[j] = y;
    }
  }
  for (int j = 0; j < S; ++j) {
    r0[j] = int32_t(p[j]);
    r1[j] = int32_t(q[j]);
  }
}

void RunPass(int32_t* values, int s, int m, int32_t* r0, int32_t* r1) {
  switch (s) {
    case 1: PairStepWidth1(values, m, r0, r1); break;
    case 2: PairStepWidth2(values, m, r0, r1); break;
    case 4: PairStepNarrow<4>(values, m, r0, r1); break;
    case 8: PairStepNarrow<8>(values, m, r0, r1); break;
    case 16: PairStepNarrow<16>(values, m, r0, r1); break;
    default: PairStep(values, s, m, r0, r1); break;
  }
}

}  // namespace

size_t InverseTransform::StorageWords(int levels) {
  if (levels == 0) return 0;
  size_t w = size_t(1) << levels;
  return (3 * w / 2 - 2) + w;  // carried state + scratch
}

InverseTransform::InverseTransform(int levels, uint32_t* storage) : levels_(levels), columns_(1 << levels) {
  int s = 2048 / columns_ - 2;
  chunk_rows_ = s < 1 ? 1 : s;
  if (levels == 0) return;
  int half = columns_ / 2;
  first_pass_r0_ = reinterpret_cast<int16_t*>(storage);
  first_pass_r1_ = first_pass_r0_ + half;
  later_passes_ = reinterpret_cast<int32_t*>(storage + half);
  scratch_ = later_passes_ + (columns_ - 2);
}

// Each pass continues its columns from chunk to chunk through the carried
// state, so the result does not depend on where chunks end: the first
// pass's values are 16-bit step values, which its 16-bit state holds
// exactly. Blocks that fit in cache are therefore run as one chunk, which
// spares the short last chunk; larger ones go in chunks of chunk_rows rows.
void InverseTransform::Run(int32_t* block, int rows) {
  if (levels_ == 0) return;
  constexpr size_t kWholeBlockValues = 1 << 16;
  int chunk = size_t(rows) * size_t(columns_) <= kWholeBlockValues ? rows : chunk_rows_;
  for (int row = 0; row < rows; row += chunk) {
    int n = rows - row < chunk ? rows - row : chunk;
    RunChunk(block + size_t(row) * columns_, n);
  }
}

void InverseTransform::RunChunk(int32_t* chunk, int rows) {
  const int half = columns_ / 2;
  // Pass 1 keeps its state as 16-bit values; widen it for the pass.
  int32_t* r0 = scratch_;
  int32_t* r1 = scratch_ + half;
  for (int j = 0; j < half; ++j) {
    r0[j] = first_pass_r0_[j];
    r1[j] = first_pass_r1_[j];
  }
  RunPass(chunk, half, 2 * rows, r0, r1);
  for (int j = 0; j < half; ++j) {
    first_pass_r0_[j] = int16_t(r0[j]);
    first_pass_r1_[j] = int16_t(r1[j]);
  }
  for (int t = 0; t < 2 * rows; ++t) chunk[size_t(t) * half] = int32_t(uint32_t(chunk[size_t(t) * half]) + 1);

  int32_t* state = later_passes_;
  int m = 2 * rows;
  for (int s = columns_ / 4; s >= 1; s /= 2) {
    m *= 2;
    RunPass(chunk, s, m, state, state + s);
    state += 2 * s;
  }
}

}  // namespace kvl::rivulet
