#include "libs/rivulet/column_fillers.h"

namespace kvl::rivulet {
namespace {

// One decision of a variable-length filler, looked up by the bits it starts
// with: how many bits it takes, how many rows it covers (two for "two
// zeros") and the step it writes.
struct Decision {
  uint8_t bits;
  uint8_t run;
  int8_t step;
};

constexpr Decision Zero(int bits) { return {uint8_t(bits), 1, 0}; }
constexpr Decision TwoZeros() { return {1, 2, 0}; }
constexpr Decision Step(int bits, int step) { return {uint8_t(bits), 1, int8_t(step)}; }

// Builds the lookup table of a filler from its decision function, which
// maps the next `Peek` bits (b0 in bit 0) to a decision.
template <int Peek, typename Decide>
constexpr std::array<Decision, 1 << Peek> MakeTable(Decide decide) {
  std::array<Decision, 1 << Peek> table{};
  for (unsigned b = 0; b < table.size(); ++b) table[b] = decide(b);
  return table;
}

constexpr int Bit(unsigned bits, int i) { return int(bits >> i) & 1; }

constexpr int kTwoLevel[4] = {-2, -1, 1, 2};
constexpr int kThreeLevel[4] = {-3, -2, 2, 3};
constexpr int kFourLevel[8] = {-4, -3, -2, -1, 1, 2, 3, 4};

constexpr auto kFiller17 = MakeTable<3>([](unsigned b) {
  if (!Bit(b, 0)) return TwoZeros();
  if (!Bit(b, 1)) return Zero(2);
  return Step(3, Bit(b, 2) ? 1 : -1);
});
constexpr auto kFiller18 = MakeTable<2>([](unsigned b) {
  if (!Bit(b, 0)) return Zero(1);
  return Step(2, Bit(b, 1) ? 1 : -1);
});
constexpr auto kFiller20 = MakeTable<4>([](unsigned b) {
  if (!Bit(b, 0)) return TwoZeros();
  if (!Bit(b, 1)) return Zero(2);
  return Step(4, kTwoLevel[(b >> 2) & 3]);
});
constexpr auto kFiller21 = MakeTable<3>([](unsigned b) {
  if (!Bit(b, 0)) return Zero(1);
  return Step(3, kTwoLevel[(b >> 1) & 3]);
});
constexpr auto kFiller23 = MakeTable<5>([](unsigned b) {
  if (!Bit(b, 0)) return TwoZeros();
  if (!Bit(b, 1)) return Zero(2);
  if (!Bit(b, 2)) return Step(4, Bit(b, 3) ? 1 : -1);
  return Step(5, kThreeLevel[(b >> 3) & 3]);
});
constexpr auto kFiller24 = MakeTable<4>([](unsigned b) {
  if (!Bit(b, 0)) return Zero(1);
  if (!Bit(b, 1)) return Step(3, Bit(b, 2) ? 1 : -1);
  return Step(4, kThreeLevel[(b >> 2) & 3]);
});
constexpr auto kFiller26 = MakeTable<5>([](unsigned b) {
  if (!Bit(b, 0)) return TwoZeros();
  if (!Bit(b, 1)) return Zero(2);
  return Step(5, kFourLevel[(b >> 2) & 7]);
});
constexpr auto kFiller27 = MakeTable<4>([](unsigned b) {
  if (!Bit(b, 0)) return Zero(1);
  return Step(4, kFourLevel[(b >> 1) & 7]);
});

// Each filler works on a local copy of the reader, which the compiler keeps
// in registers, and hands its state back at the end.
template <int Peek, const std::array<Decision, (1 << Peek)>& Table>
bool FillCoded(BitReader& stream, const ColumnTarget& column, int) {
  BitReader in = stream;
  int32_t* out = column.first;
  const int stride = column.stride;
  const int rows = column.rows;
  const int16_t* table = column.steps;
  int row = 0;
  while (row < rows) {
    in.Need(Peek);
    Decision d = Table[in.Peek(Peek)];
    in.Skip(d.bits);
    out[row * stride] = table[d.step];
    if (d.run == 2 && row + 1 < rows) out[(row + 1) * stride] = 0;
    row += d.run;
  }
  stream = in;
  return true;
}

// The packed tables: three base-3 digits in 5 bits, three base-5 digits in
// 7 bits, two base-11 digits in 7 bits; codes past the last valid one decode
// as all-zero digits, i.e. the most negative step.
constexpr auto kBase3 = [] {
  std::array<uint8_t, 32> t{};
  for (int u = 0; u < 27; ++u) t[u] = uint8_t(u % 3 + 4 * (u / 3 % 3) + 16 * (u / 9));
  return t;
}();
constexpr auto kBase5 = [] {
  std::array<uint16_t, 128> t{};
  for (int u = 0; u < 125; ++u) t[u] = uint16_t(u % 5 + 8 * (u / 5 % 5) + 64 * (u / 25));
  return t;
}();
constexpr auto kBase11 = [] {
  std::array<uint8_t, 128> t{};
  for (int u = 0; u < 121; ++u) t[u] = uint8_t(u % 11 + 16 * (u / 11));
  return t;
}();

void WriteGroup(const ColumnTarget& column, int row, const int* steps, int count) {
  int32_t* out = column.first;
  const int stride = column.stride;
  const int16_t* table = column.steps;
  if (count > column.rows - row) count = column.rows - row;
  for (int i = 0; i < count; ++i) out[(row + i) * stride] = table[steps[i]];
}

bool Fill19(BitReader& stream, const ColumnTarget& column, int) {
  BitReader in = stream;
  for (int row = 0; row < column.rows; row += 3) {
    unsigned d = kBase3[in.Read(5)];
    int steps[3] = {int(d & 3) - 1, int((d >> 2) & 3) - 1, int(d >> 4) - 1};
    WriteGroup(column, row, steps, 3);
  }
  stream = in;
  return true;
}

bool Fill22(BitReader& stream, const ColumnTarget& column, int) {
  BitReader in = stream;
  for (int row = 0; row < column.rows; row += 3) {
    unsigned w = kBase5[in.Read(7)];
    int steps[3] = {int(w & 7) - 2, int((w >> 3) & 7) - 2, int(w >> 6) - 2};
    WriteGroup(column, row, steps, 3);
  }
  stream = in;
  return true;
}

bool Fill29(BitReader& stream, const ColumnTarget& column, int) {
  BitReader in = stream;
  for (int row = 0; row < column.rows; row += 2) {
    unsigned e = kBase11[in.Read(7)];
    int steps[2] = {int(e & 15) - 5, int(e >> 4) - 5};
    WriteGroup(column, row, steps, 2);
  }
  stream = in;
  return true;
}

// k bits per row, the step being the value less 2^(k-1).
bool FillLinear(BitReader& stream, const ColumnTarget& column, int k) {
  BitReader in = stream;
  const int32_t bias = int32_t(1) << (k - 1);
  int32_t* out = column.first;
  const int stride = column.stride;
  const int rows = column.rows;
  const int16_t* table = column.steps - bias;
  // As many rows per refill as the reader's 57 bits hold: every bit asked
  // for is consumed, so the source sees no extra call.
  const int batch = 56 / k;
  for (int row = 0; row < rows;) {
    int n = rows - row < batch ? rows - row : batch;
    in.Need(n * k);
    for (int end = row + n; row < end; ++row) {
      out[row * stride] = table[in.Peek(k)];
      in.Skip(k);
    }
  }
  stream = in;
  return true;
}

bool FillZero(BitReader&, const ColumnTarget& column, int) {
  int32_t* out = column.first;
  const int stride = column.stride;
  const int rows = column.rows;
  for (int row = 0; row < rows; ++row) out[row * stride] = 0;
  return true;
}

bool Invalid(BitReader&, const ColumnTarget&, int) { return false; }

}  // namespace

const std::array<ColumnFiller, 32> kColumnFillers = {
    FillZero,   Invalid,    Invalid,    FillLinear, FillLinear, FillLinear, FillLinear, FillLinear,
    FillLinear, FillLinear, FillLinear, FillLinear, FillLinear, FillLinear, FillLinear, FillLinear,
    FillLinear, FillCoded<3, kFiller17>, FillCoded<2, kFiller18>, Fill19, FillCoded<4, kFiller20>,
    FillCoded<3, kFiller21>, Fill22, FillCoded<5, kFiller23>, FillCoded<4, kFiller24>, Invalid,
    FillCoded<5, kFiller26>, FillCoded<4, kFiller27>, Invalid, Fill29, Invalid, Invalid,
};

}  // namespace kvl::rivulet
