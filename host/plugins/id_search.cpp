/*
 * Knuth-Morris-Pratt matching of ID strings. FillFailureTable builds the table that
 * IdMatcher::Feed falls back through on a mismatch. FindNextMatchEnd feeds bytes one by one, and
 * skips ahead with memchr whenever no prefix is partly matched.
 */
#include "host/plugins/id_search.h"

#include <cstring>

namespace kvl::host {

void FillFailureTable(const uint8_t* s, uint32_t n, uint32_t* failure) {
  failure[0] = 0;
  for (uint32_t i = 1; i < n; ++i) {
    // For "abab" the table comes out as 0, 0, 1, 2.
    uint32_t k = failure[i - 1];
    while (k > 0 && s[k] != s[i]) k = failure[k - 1];
    if (s[k] == s[i]) ++k;
    failure[i] = k;
  }
}

size_t IdMatcher::FindNextMatchEnd(const uint8_t* data, size_t from, size_t size) {
  size_t i = from;
  while (i < size) {
    // Bytes can be skipped only when no partial match carries over. In the middle of a match,
    // every byte must be fed.
    if (matched == 0) {
      const void* hit = std::memchr(data + i, bytes[0], size - i);
      if (hit == nullptr) return size;
      i = static_cast<size_t>(static_cast<const uint8_t*>(hit) - data);
    }
    // The index is that of the last byte of the match, so the caller resumes at i + 1.
    if (Feed(data[i])) return i;
    ++i;
  }
  return size;
}

}  // namespace kvl::host
