/*
 * Converts between 32-bit values and hexadecimal text: parsing imitates strtoul in base 16,
 * saturating on overflow, and formatting gives upper case with no prefix.
 */
#include "plugins/common/data_string.h"

#include <cstdio>

namespace kvl::common {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Space plus \t through \r, the C locale's white space.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

uint32_t ParseHexNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // "0x" is skipped only when a hex digit follows it; "0xg" reads the "0" and gives 0.
  if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] | 0x20) == 'x' && HexDigit(text[i + 2]) >= 0) i += 2;
  uint64_t value = 0;
  bool overflow = false;
  for (; i < text.size() && HexDigit(text[i]) >= 0; ++i) {
    value = value * 16 + uint64_t(HexDigit(text[i]));
    // Capping at 32 bits keeps later digits from overflowing 64 bits, while the flag records that
    // the value was too large.
    if (value > 0xFFFFFFFFu) overflow = true, value = 0xFFFFFFFFu;
  }
  // Overflow gives 0xFFFFFFFF even after a '-'.
  if (overflow) return 0xFFFFFFFFu;
  uint32_t result = uint32_t(value);
  // E.g. "-1" gives 0xFFFFFFFF and "-10" gives 0xFFFFFFF0.
  return negative ? uint32_t(0u - result) : result;
}

std::string HexText(uint32_t value) {
  // Eight hex digits plus the terminator fit easily.
  char text[12];
  std::snprintf(text, sizeof text, "%lX", static_cast<unsigned long>(value));
  return text;
}

}  // namespace kvl::common
