/*
 * Decodes a whole stream plainly so the real decoder can be checked against it. ReferenceDecode
 * reads the header, then for each block builds the step table, lets FillColumn fill each column,
 * runs Transform and appends the block shifted right by the level count. The carried transform
 * state in State.wrap outlasts each block, so blocks must be decoded in stream order.
 */
#include "libs/rivulet/tests/reference_decoder.h"

#include <algorithm>

namespace kvl::rivulet::test {
namespace {

class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  // Bits come least significant first within a byte; past the end they read 0, so a truncated
  // stream still decodes.
  uint32_t Bit() {
    size_t byte = position_ / 8;
    uint32_t bit = byte < bytes_.size() ? (bytes_[byte] >> (position_ % 8)) & 1 : 0;
    ++position_;
    return bit;
  }
  uint32_t Bits(int n) {
    uint32_t value = 0;
    for (int i = 0; i < n; ++i) value |= Bit() << i;
    return value;
  }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t position_ = 0;
};

struct State {
  int levels = 0, columns = 1, rows = 0;
  // Indexed by step + 32768 (see Step); entries a block does not set keep their older values.
  std::vector<int16_t> table = std::vector<int16_t>(65536, 0);
  std::vector<int32_t> block;
  std::vector<uint32_t> wrap;
  int16_t Step(int i) const { return table[size_t(i + 32768)]; }
};

// Returns false, before reading any bit, for the codes with no rule; every other code fills all
// rows of column j.
bool FillColumn(Reader& in, State& st, int j, int k) {
  int row = 0;
  auto put = [&](int step) {
    // Codes yielding several values at once may overrun the last row; those values are read but
    // dropped.
    if (row < st.rows) st.block[size_t(row) * st.columns + j] = st.Step(step);
    ++row;
  };
  auto zero = [&] {
    if (row < st.rows) st.block[size_t(row) * st.columns + j] = 0;
    ++row;
  };
  const int two[4] = {-2, -1, 1, 2}, three[4] = {-3, -2, 2, 3}, four[8] = {-4, -3, -2, -1, 1, 2, 3, 4};
  if (k == 1 || k == 2 || k == 25 || k == 28 || k == 30 || k == 31) return false;
  while (row < st.rows) {
    if (k == 0) {
      zero();
    } else if (k <= 16) {
      // For k = 3 the raw values 0..7 become steps -4..3.
      put(int(in.Bits(k)) - (1 << (k - 1)));
    } else if (k == 17 || k == 20 || k == 23 || k == 26) {
      // A 0 bit means two zero rows, 1 then 0 one zero row; only after 1,1 does a value follow.
      if (in.Bit() == 0) {
        zero();
        zero();
      } else if (in.Bit() == 0) {
        zero();
      } else if (k == 17) {
        put(in.Bit() ? 1 : -1);
      } else if (k == 20) {
        put(two[in.Bits(2)]);
      } else if (k == 26) {
        put(four[in.Bits(3)]);
      } else if (in.Bit() == 0) {
        put(in.Bit() ? 1 : -1);
      } else {
        put(three[in.Bits(2)]);
      }
    } else if (k == 18 || k == 21 || k == 24 || k == 27) {
      if (in.Bit() == 0) {
        zero();
      } else if (k == 18) {
        put(in.Bit() ? 1 : -1);
      } else if (k == 21) {
        put(two[in.Bits(2)]);
      } else if (k == 27) {
        put(four[in.Bits(3)]);
      } else if (in.Bit() == 0) {
        put(in.Bit() ? 1 : -1);
      } else {
        put(three[in.Bits(2)]);
      }
    } else if (k == 19) {
      int u = int(in.Bits(5));
      bool valid = u < 27;
      // Three base-3 digits, lowest first: u = 5 gives steps 1, 0, -1; u of 27 or more gives -1
      // three times.
      for (int i = 0; i < 3; ++i, u /= 3) put(valid ? u % 3 - 1 : -1);
    } else if (k == 22) {
      int u = int(in.Bits(7));
      bool valid = u < 125;
      for (int i = 0; i < 3; ++i, u /= 5) put(valid ? u % 5 - 2 : -2);
    } else {  // 29
      int u = int(in.Bits(7));
      bool valid = u < 121;
      for (int i = 0; i < 2; ++i, u /= 11) put(valid ? u % 11 - 5 : -5);
    }
  }
  return true;
}

// value(t, j) of the chunk read as rows of s values.
void PairStep(int32_t* chunk, int s, int m, uint32_t* wrap, bool sixteen_bit) {
  // Views the chunk as m rows of s columns; each column's last two inputs carry over through wrap,
  // as sign-extended 16-bit halves of one word when sixteen_bit, else as two words.
  for (int j = 0; j < s; ++j) {
    uint32_t r0, r1;
    if (sixteen_bit) {
      r0 = uint32_t(int32_t(int16_t(wrap[j] & 0xFFFF)));
      r1 = uint32_t(int32_t(int16_t(wrap[j] >> 16)));
    } else {
      r0 = wrap[2 * j];
      r1 = wrap[2 * j + 1];
    }
    for (int t = 0; t < m; t += 2) {
      uint32_t x = uint32_t(chunk[t * s + j]);
      uint32_t y = uint32_t(chunk[(t + 1) * s + j]);
      // Unsigned so overflow wraps: with r0 = r1 = 0, x = 3, y = 1 the pair becomes 3 and 5.
      chunk[t * s + j] = int32_t(r0 + 2 * r1 + x);
      chunk[(t + 1) * s + j] = int32_t(2 * x - r1 - y);
      r0 = x;
      r1 = y;
    }
    if (sixteen_bit) {
      wrap[j] = (r0 & 0xFFFF) | (r1 << 16);
    } else {
      wrap[2 * j] = r0;
      wrap[2 * j + 1] = r1;
    }
  }
}

void Transform(State& st) {
  if (st.levels == 0) return;
  int w = st.columns;
  int chunk_rows = std::max(1, 2048 / w - 2);
  for (int first = 0; first < st.rows; first += chunk_rows) {
    int n = std::min(chunk_rows, st.rows - first);
    int32_t* chunk = st.block.data() + size_t(first) * w;
    PairStep(chunk, w / 2, 2 * n, st.wrap.data(), true);
    for (int t = 0; t < 2 * n; ++t) chunk[t * (w / 2)] = int32_t(uint32_t(chunk[t * (w / 2)]) + 1);
    // The wrap words after the first pass's w/2 go two per column to each later pass, which halves
    // the columns and doubles the rows.
    uint32_t* area = st.wrap.data() + w / 2;
    int m = 2 * n;
    for (int s = w / 4; s >= 1; s /= 2) {
      m *= 2;
      PairStep(chunk, s, m, area, false);
      area += 2 * s;
    }
  }
}

}  // namespace

std::vector<int16_t> ReferenceDecode(const std::vector<uint8_t>& stream) {
  Reader in(stream);
  in.Bits(32);  // signature and version: the caller checked them
  uint32_t count = in.Bits(16);
  count |= in.Bits(16) << 16;
  in.Bits(32);  // channels, rate
  State st;
  st.levels = int(in.Bits(4));
  st.rows = int(in.Bits(12));
  st.columns = 1 << st.levels;
  st.block.assign(size_t(st.columns) * st.rows, 0);
  // w/2 + 2*(w/4 + ... + 1) = 3w/2 - 2 words: 10 for w = 8, and 1 for w = 2, where only the first
  // pass runs.
  if (st.levels > 0) st.wrap.assign(size_t(3 * st.columns / 2 - 2), 0);
  std::vector<int16_t> out;
  while (out.size() < count) {
    int p = int(in.Bits(4));
    uint32_t v = in.Bits(16);
    for (int i = 0; i < (1 << p); ++i) st.table[size_t(32768 + i)] = int16_t(uint32_t(i) * v);
    for (int i = 1; i <= (1 << p); ++i) st.table[size_t(32768 - i)] = int16_t(0u - uint32_t(i) * v);
    bool ok = true;
    for (int j = 0; j < st.columns && ok; ++j) ok = FillColumn(in, st, j, int(in.Bits(5)));
    // A rejected block is neither transformed nor output, and its remaining columns read no code;
    // the bits that follow are read as the next block header.
    if (!ok) continue;
    Transform(st);
    // Stops mid-block once count samples are out.
    for (size_t i = 0; i < st.block.size() && out.size() < count; ++i) out.push_back(int16_t(st.block[i] >> st.levels));
  }
  return out;
}

}  // namespace kvl::rivulet::test
