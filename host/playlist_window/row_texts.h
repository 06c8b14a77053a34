// What the playlist window's eight columns show: headers, alignment,
// widths, the text of each cell and the sort command a header click posts.
// Platform-free.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kvl::playlist_window {

struct ColumnSpec {
  const char* header;
  bool rightAligned;
  int width;  // 0: sized to fit the header
  int sortCommand;
};

inline constexpr int kColumnCount = 8;
extern const std::array<ColumnSpec, kColumnCount> kColumns;

// The fields of a node that a row shows; texts are zero-terminated.
struct RowFields {
  const char* audioTitle;
  uint32_t time;  // 0xFFFFFFFF = unknown
  const char* audioType;
  const char* resourceName;
  const char* resourceType;
  const char* resourceDataString;
  uint32_t start;
  uint32_t length;
};

// "N/A" for an unknown time, else "m:ss" or "h:mm:ss" of whole seconds.
std::string TimeCell(uint32_t time);

// The text of column 0..7; empty for other numbers.
std::string CellText(const RowFields& row, int column);

}  // namespace kvl::playlist_window
