#pragma once

#include <array>
#include <cstdint>

#include "libs/rivulet/bit_reader.h"

namespace kvl::rivulet {

// One column of the block being filled: rows values `stride` apart.
struct ColumnTarget {
  int32_t* first;
  int stride;
  int rows;
  const int16_t* steps;  // the middle of the step table
};

// Fills the column from the bit stream; false for the codes that mark a
// damaged block (1, 2, 25, 28, 30, 31), which read no further bits.
using ColumnFiller = bool (*)(BitReader& in, const ColumnTarget& column, int code);

// Indexed by the 5-bit column code.
extern const std::array<ColumnFiller, 32> kColumnFillers;

}  // namespace kvl::rivulet
