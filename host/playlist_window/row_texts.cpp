/*
 * Maps a node's sort fields to the cell texts of the playlist list, and holds each column's
 * header, alignment, width and header-click sort command.
 */
#include "host/playlist_window/row_texts.h"

#include "host/player/display_texts.h"

namespace kvl::playlist_window {

const std::array<ColumnSpec, kColumnCount> kColumns = {{
    {"Audio File Title", false, 245, 40004},
    {"Time", true, 35, 40005},
    {"AF Type", false, 0, 40006},
    {"Resource File Name     ", false, 0, 40008},
    {"RF Type", false, 0, 40009},
    {"RF Data String", false, 0, 40012},
    {"    File Start", true, 0, 40010},
    {"    File Length", true, 0, 40011},
}};

std::string TimeCell(uint32_t time) {
  // CellText casts Time to uint32_t, so an unknown Time of -1 arrives here as this value.
  if (time == 0xFFFFFFFFu) return "N/A";
  // Milliseconds are truncated to whole seconds: 3599999 becomes 3599, shown as 59:59.
  return player::ShortTime(time / 1000);
}

std::string CellText(const playlist::SortFields& row, int column) {
  switch (column) {
    case 0: return row.audioTitle;
    case 1: return TimeCell(static_cast<uint32_t>(row.time));
    case 2: return row.audioType;
    case 3: return row.resourceName;
    case 4: return row.resourceType;
    case 5: return row.resourceDataString;
    case 6: return std::to_string(row.start);
    case 7: return std::to_string(row.length);
    default: return {};
  }
}

}  // namespace kvl::playlist_window
