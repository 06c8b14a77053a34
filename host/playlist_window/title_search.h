// Finding a row by the start of its title, as the list view asks when the
// user types letters in the playlist. Platform-free.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace kvl::playlist_window {

struct TitleQuery {
  std::string_view text;
  bool prefix = true;  // false: the whole title
  bool wrap = true;    // go on from the top after the last row
};

// The first row from `start` on whose title matches (ASCII letters in
// either case), then, with wrap, from row 0 up to `start`; -1 when no row
// matches or the text is empty.
long FindTitle(size_t rowCount, size_t start, const TitleQuery& query,
               const std::function<std::string_view(size_t row)>& titleOf);

}  // namespace kvl::playlist_window
