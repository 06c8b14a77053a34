#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/acm/bit_writer.h"

namespace kvl::acm {

struct HeaderFields {
  uint32_t sample_count = 0;
  uint16_t channels = 1;
  uint16_t sample_rate = 22050;
  int levels = 0;  // 0 ... 15
  int rows = 1;    // 0 ... 4095
};

// The 14-byte header: signature and version, sample count, channels, rate,
// then 4 bits of levels and 12 bits of rows.
void WriteHeader(BitWriter& out, const HeaderFields& header);

// The start of a block: 4 bits p (the step table covers -2^p ... 2^p - 1)
// and the 16-bit step v.
void WriteBlockStart(BitWriter& out, int p, uint32_t v);

// True for the codes the decoder rejects: 1, 2, 25, 28, 30, 31.
bool IsInvalidCode(int code);

// Bits the column would take with filler `code` after its 5-bit code, or -1
// when that filler cannot express the steps. Invalid codes cost 0.
int ColumnCost(int code, std::span<const int> steps);

// Writes the 5-bit code and the steps coded with that filler (an invalid
// code is written alone). False, writing nothing, when the filler cannot
// express the steps. Where a filler offers both "zero" and "two zeros",
// two zeros are used whenever the next row is zero too.
bool WriteColumn(BitWriter& out, int code, std::span<const int> steps);

// The cheapest valid code that expresses the steps, among the codes whose
// bit is set in `allowed` (bit k for code k); -1 if none.
int CheapestCode(std::span<const int> steps, uint32_t allowed = 0xFFFFFFFFu);

// A whole block: step indices row by row (rows x columns) and one code per
// column.
struct BlockSpec {
  int p = 0;
  uint32_t v = 0;
  std::vector<int> codes;
  std::vector<int> steps;
};

// False when a column's code cannot express its steps (the output is then
// incomplete).
bool WriteBlock(BitWriter& out, const BlockSpec& block, int columns, int rows);

}  // namespace kvl::acm
