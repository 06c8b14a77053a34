// What the playlist window's eight columns show: headers, alignment,
// widths, the text of each cell and the sort command a header click posts.
// Platform-free.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/playlist/sort_order.h"

namespace kvl::playlist_window {

struct ColumnSpec {
  const char* header;
  bool rightAligned;
  int width;  // 0: sized to fit the header
  int sortCommand;
};

inline constexpr int kColumnCount = 8;
extern const std::array<ColumnSpec, kColumnCount> kColumns;

// "N/A" for an unknown time, else "m:ss" or "h:mm:ss" of whole seconds.
std::string TimeCell(uint32_t time);

// The text of column 0..7 for a node's fields (the view the sorts use);
// empty for other numbers.
std::string CellText(const playlist::SortFields& row, int column);

}  // namespace kvl::playlist_window
