/*
 * Writes the ACM header, block starts and filler-coded columns into a BitWriter. CodeColumn emits
 * a column's bits through a Sink. With a null writer the Sink only counts bits, and that count is
 * what ColumnCost returns. WriteColumn first counts, so a filler that cannot express the steps
 * writes nothing, then codes again into the writer. CheapestCode compares the costs of all allowed
 * codes. WriteBlock pulls each column out of the row-major steps.
 */
#include "tools/acm/stream_writer.h"

#include <vector>

namespace kvl::acm {
namespace {

// Counts bits, and writes them when given a writer.
class Sink {
 public:
  explicit Sink(BitWriter* out) : out_(out) {}
  void Put(uint32_t value, int bits) {
    if (out_) out_->Put(value, bits);
    count_ += bits;
  }
  int count() const { return count_; }

 private:
  BitWriter* out_;
  int count_ = 0;
};

// Linear search; -1 when the step is not in the table.
int IndexOf(const int* values, int size, int step) {
  for (int i = 0; i < size; ++i) {
    if (values[i] == step) return i;
  }
  return -1;
}

// A step's index in its table is the value written for it.
constexpr int kTwoLevel[4] = {-2, -1, 1, 2};
constexpr int kThreeLevel[4] = {-3, -2, 2, 3};
constexpr int kFourLevel[8] = {-4, -3, -2, -1, 1, 2, 3, 4};

// The fillers that read one decision per row, possibly "two zeros". Each
// codes a non-zero step or returns false.
using StepCoder = bool (*)(Sink& sink, int step);

// Bits are read lowest first: a non-zero step is 1, 1 and then the sign, so +1 writes 7 and -1
// writes 3 in 3 bits.
bool Code17(Sink& s, int step) {
  if (step != 1 && step != -1) return false;
  s.Put(0b011 | (step > 0 ? 4 : 0), 3);
  return true;
}
// Without "two zeros", a non-zero step is 1 and then the sign: +1 writes 3 and -1 writes 1.
bool Code18(Sink& s, int step) {
  if (step != 1 && step != -1) return false;
  s.Put(0b01 | (step > 0 ? 2 : 0), 2);
  return true;
}
// 1, 1, then a 2-bit table index; step 1 has index 2 and writes 0b1011 = 11.
bool Code20(Sink& s, int step) {
  int i = IndexOf(kTwoLevel, 4, step);
  if (i < 0) return false;
  s.Put(0b11 | uint32_t(i) << 2, 4);
  return true;
}
// 1, then a 2-bit table index; step -2 has index 0 and writes 1.
bool Code21(Sink& s, int step) {
  int i = IndexOf(kTwoLevel, 4, step);
  if (i < 0) return false;
  s.Put(0b1 | uint32_t(i) << 1, 3);
  return true;
}
bool Code23(Sink& s, int step) {
  // ±1 is 1, 1, 0, then the sign in 4 bits; ±2 and ±3 begin 1, 1, 1.
  if (step == 1 || step == -1) {
    s.Put(0b0011 | (step > 0 ? 8 : 0), 4);
    return true;
  }
  int i = IndexOf(kThreeLevel, 4, step);
  if (i < 0) return false;
  // Step 3 has index 3 and writes 0b11111 = 31 in 5 bits.
  s.Put(0b111 | uint32_t(i) << 3, 5);
  return true;
}
bool Code24(Sink& s, int step) {
  // ±1 is 1, 0, then the sign; ±2 and ±3 are 1, 1 and a 2-bit index.
  if (step == 1 || step == -1) {
    s.Put(0b01 | (step > 0 ? 4 : 0), 3);
    return true;
  }
  int i = IndexOf(kThreeLevel, 4, step);
  if (i < 0) return false;
  s.Put(0b11 | uint32_t(i) << 2, 4);
  return true;
}
bool Code26(Sink& s, int step) {
  // 1, 1, then a 3-bit index into kFourLevel; step 4 has index 7 and writes 31 in 5 bits.
  int i = IndexOf(kFourLevel, 8, step);
  if (i < 0) return false;
  s.Put(0b11 | uint32_t(i) << 2, 5);
  return true;
}
bool Code27(Sink& s, int step) {
  // 1, then a 3-bit index; step -4 has index 0 and writes 1 in 4 bits.
  int i = IndexOf(kFourLevel, 8, step);
  if (i < 0) return false;
  s.Put(0b1 | uint32_t(i) << 1, 4);
  return true;
}

// `pairs`: the filler has "two zeros" (bit 0) and "zero" (bits 1, 0);
// otherwise "zero" is the single bit 0.
bool CodeDecisions(Sink& s, std::span<const int> steps, bool pairs, StepCoder code) {
  for (size_t row = 0; row < steps.size();) {
    if (steps[row] != 0) {
      if (!code(s, steps[row])) return false;
      ++row;
    } else if (!pairs) {
      s.Put(0, 1);
      ++row;
    } else if (row + 1 == steps.size() || steps[row + 1] == 0) {
      s.Put(0, 1);
      row += 2;
    } else {
      // A zero before a non-zero step is written as 1, then 0.
      s.Put(0b01, 2);
      ++row;
    }
  }
  return true;
}

// Groups of `group` steps, each step offset by `bias` as one digit of base
// `base`, in `bits` bits; the last group is padded with zero steps.
bool CodeGroups(Sink& s, std::span<const int> steps, int group, int base, int bias, int bits) {
  for (size_t row = 0; row < steps.size(); row += size_t(group)) {
    uint32_t u = 0;
    uint32_t weight = 1;
    for (int i = 0; i < group; ++i) {
      // The first row is the least significant digit. For code 19, steps -1, 0, 1 give digits 0,
      // 1, 2 and u = 0 + 3 + 18 = 21.
      int digit = row + i < steps.size() ? steps[row + i] + bias : bias;
      // A step outside -bias to base-1-bias cannot be coded, so the whole column fails.
      if (digit < 0 || digit >= base) return false;
      u += uint32_t(digit) * weight;
      weight *= uint32_t(base);
    }
    s.Put(u, bits);
  }
  return true;
}

bool CodeLinear(Sink& s, std::span<const int> steps, int k) {
  // Steps are offset by 2^(k-1); for k = 4, -8 writes 0 and 7 writes 15, while 8 fails.
  int bias = 1 << (k - 1);
  for (int step : steps) {
    if (step < -bias || step >= bias) return false;
    s.Put(uint32_t(step + bias), k);
  }
  return true;
}

bool CodeColumn(Sink& s, int code, std::span<const int> steps) {
  // An invalid code has no body and costs 0, so WriteColumn writes only its 5-bit code.
  if (IsInvalidCode(code)) return true;
  // Code 0 costs no bits but fits only all-zero columns.
  if (code == 0) {
    for (int step : steps) {
      if (step != 0) return false;
    }
    return true;
  }
  if (code >= 3 && code <= 16) return CodeLinear(s, steps, code);
  switch (code) {
    case 17: return CodeDecisions(s, steps, true, Code17);
    case 18: return CodeDecisions(s, steps, false, Code18);
    case 19: return CodeGroups(s, steps, 3, 3, 1, 5);
    case 20: return CodeDecisions(s, steps, true, Code20);
    case 21: return CodeDecisions(s, steps, false, Code21);
    case 22: return CodeGroups(s, steps, 3, 5, 2, 7);
    case 23: return CodeDecisions(s, steps, true, Code23);
    case 24: return CodeDecisions(s, steps, false, Code24);
    case 26: return CodeDecisions(s, steps, true, Code26);
    case 27: return CodeDecisions(s, steps, false, Code27);
    case 29: return CodeGroups(s, steps, 2, 11, 5, 7);
    default: return false;
  }
}

}  // namespace

void WriteHeader(BitWriter& out, const HeaderFields& header) {
  // The 24-bit signature and the 8-bit version come first, each written lowest bit first.
  out.Put(0x032897, 24);
  out.Put(1, 8);
  // The 32-bit sample count goes in two 16-bit halves, low half first.
  out.Put(header.sample_count & 0xFFFF, 16);
  out.Put(header.sample_count >> 16, 16);
  out.Put(header.channels, 16);
  out.Put(header.sample_rate, 16);
  // Put keeps only the low 4 and 12 bits, so callers keep levels at most 15 and rows at most 4095.
  out.Put(uint32_t(header.levels), 4);
  out.Put(uint32_t(header.rows), 12);
}

void WriteBlockStart(BitWriter& out, int p, uint32_t v) {
  out.Put(uint32_t(p), 4);
  // Only the low 16 bits of v are kept.
  out.Put(v, 16);
}

bool IsInvalidCode(int code) {
  return code == 1 || code == 2 || code == 25 || code == 28 || code == 30 || code == 31;
}

int ColumnCost(int code, std::span<const int> steps) {
  Sink counter(nullptr);
  return CodeColumn(counter, code, steps) ? counter.count() : -1;
}

bool WriteColumn(BitWriter& out, int code, std::span<const int> steps) {
  // This dry run makes sure a column that cannot be coded leaves the output untouched.
  if (ColumnCost(code, steps) < 0) return false;
  out.Put(uint32_t(code), 5);
  Sink sink(&out);
  // The result can be ignored because the same steps just passed the counting run.
  CodeColumn(sink, code, steps);
  return true;
}

int CheapestCode(std::span<const int> steps, uint32_t allowed) {
  int best = -1;
  int best_cost = 0;
  for (int code = 0; code < 32; ++code) {
    if (IsInvalidCode(code) || !((allowed >> code) & 1)) continue;
    int cost = ColumnCost(code, steps);
    // Ties keep the lower code because the comparison is strict; an all-zero column picks code 0
    // at cost 0.
    if (cost >= 0 && (best < 0 || cost < best_cost)) {
      best = code;
      best_cost = cost;
    }
  }
  return best;
}

bool WriteBlock(BitWriter& out, const BlockSpec& block, int columns, int rows) {
  WriteBlockStart(out, block.p, block.v);
  std::vector<int> column(size_t(rows), 0);
  for (int j = 0; j < columns; ++j) {
    // Steps are row-major; with 4 columns, row 2 of column 1 is index 9.
    for (int row = 0; row < rows; ++row) column[size_t(row)] = block.steps[size_t(row) * columns + j];
    if (!WriteColumn(out, block.codes[size_t(j)], column)) return false;
    // A column with an invalid code ends the block, and later columns are not written.
    if (IsInvalidCode(block.codes[size_t(j)])) return true;
  }
  return true;
}

}  // namespace kvl::acm
