// Numbers kept in a node's data strings: positions written in upper-case
// hexadecimal and read back leniently.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kvl::common {

// An unsigned hexadecimal number as the C library's strtoul reads it in
// base 16: leading white space, an optional sign and "0x" are skipped and
// reading stops at the first other character. No digits give 0; a value
// beyond 32 bits gives 0xFFFFFFFF; a '-' negates modulo 2^32.
uint32_t ParseHexNumber(std::string_view text);

// "%lX" of the value, e.g. "1A4".
std::string HexText(uint32_t value);

}  // namespace kvl::common
