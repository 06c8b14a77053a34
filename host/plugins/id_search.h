// Knuth-Morris-Pratt matching of ID strings, the search the scanner runs
// over a file block by block. Platform-free.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kvl::host {

// failure[i] = length of the longest proper prefix of s[0..i] that is also
// its suffix. `failure` has room for n values; n > 0.
void FillFailureTable(const uint8_t* s, uint32_t n, uint32_t* failure);

// Bytes of `count` records of `each` bytes, or nothing when that does not
// fit in Size (a count a plug-in gives must not wrap a 32-bit allocation).
template <class Size>
constexpr bool ArrayBytes(uint64_t count, uint64_t each, Size& bytes) {
  if (each != 0 && count > Size(-1) / each) return false;
  bytes = Size(count * each);
  return true;
}

// One matcher over one ID string; `matched` carries across blocks.
struct IdMatcher {
  const uint8_t* bytes;
  uint32_t length;
  const uint32_t* failure;
  uint32_t matched;

  // Feeds one byte; true when a match ends at it (matched is then reset).
  bool Feed(uint8_t c) {
    while (matched > 0 && bytes[matched] != c) matched = failure[matched - 1];
    if (bytes[matched] == c) ++matched;
    if (matched == length) {
      matched = 0;
      return true;
    }
    return false;
  }

  // Feeds data[from..size) and returns the index of the byte at which the
  // next match ends, or size when none does. Where no prefix is matched it
  // jumps to the next occurrence of the first byte.
  size_t FindNextMatchEnd(const uint8_t* data, size_t from, size_t size);
};

}  // namespace kvl::host
