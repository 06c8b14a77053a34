/*
 * Finds a row by title without regard to ASCII case. FindTitle walks the rows from `start`,
 * wrapping by modulo when asked, and fetches each title through the caller's titleOf. It tests
 * each title with Matches.
 */
#include "host/playlist_window/title_search.h"

namespace kvl::playlist_window {

namespace {

// Only ASCII A-Z are folded; any other byte compares as it is.
char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool Matches(std::string_view title, const TitleQuery& query) {
  if (title.size() < query.text.size()) return false;
  // In whole-title mode the lengths must also be equal, so "bo" does not match "Boss".
  if (!query.prefix && title.size() != query.text.size()) return false;
  for (size_t i = 0; i < query.text.size(); ++i) {
    if (Folded(title[i]) != Folded(query.text[i])) return false;
  }
  return true;
}

}  // namespace

long FindTitle(size_t rowCount, size_t start, const TitleQuery& query,
               const std::function<std::string_view(size_t row)>& titleOf) {
  if (query.text.empty() || rowCount == 0) return -1;
  // With wrap, a start past the last row restarts at row 0; without wrap, nothing is searched.
  if (start >= rowCount) {
    if (!query.wrap) return -1;
    start = 0;
  }
  // With wrap the loop runs rowCount steps: start 4 of 5 rows visits 4, 0, 1, 2, 3. Without wrap
  // it stops at the last row.
  const size_t end = query.wrap ? start + rowCount : rowCount;
  for (size_t i = start; i < end; ++i) {
    size_t row = i % rowCount;
    if (Matches(titleOf(row), query)) return static_cast<long>(row);
  }
  return -1;
}

}  // namespace kvl::playlist_window
