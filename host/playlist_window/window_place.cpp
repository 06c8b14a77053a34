/*
 * Converts between the INI's PlaylistWindow keys and the playlist window's place. Reading parses
 * each key with player::ReadNumber, passes the position through player::ClampedToWorkArea, and
 * keeps it only when player::PositionKnown holds. Writing shifts the normal frame from workspace
 * to screen coordinates and emits the position only when it lies inside the work area.
 */
#include "host/playlist_window/window_place.h"

#include <climits>
#include <string>

namespace kvl::playlist_window {

namespace {

constexpr char kSection[] = "PlaylistWindow";

std::optional<int> Number(const player::IniLookup& ini, const char* key) {
  // LONG_MIN is passed as ReadNumber's fallback, and getting it back counts as missing. So a
  // stored value of LONG_MIN also reads as missing.
  long value = player::ReadNumber(ini(kSection, key), LONG_MIN);
  if (value == LONG_MIN) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<int> Size(const player::IniLookup& ini, const char* key) {
  std::optional<int> size = Number(ini, key);
  // Zero and negative sizes are dropped, but a missing size stays missing rather than failing the
  // read.
  if (size && *size <= 0) return std::nullopt;
  return size;
}

}  // namespace

WindowPlace ReadWindowPlace(const player::IniLookup& ini, const player::WorkArea& area,
                            bool resizable) {
  player::WindowSettings position;
  // A missing value becomes kUnknownWindowPos. As the tests show, one missing key then leaves the
  // whole pair unknown.
  position.posX = Number(ini, "PosX").value_or(player::kUnknownWindowPos);
  position.posY = Number(ini, "PosY").value_or(player::kUnknownWindowPos);
  position = player::ClampedToWorkArea(position, area);
  WindowPlace place;
  if (player::PositionKnown(position)) {
    place.posX = position.posX;
    place.posY = position.posY;
  }
  // Sizes are read only for the resizable style; otherwise both stay empty.
  if (resizable) {
    place.sizeX = Size(ini, "SizeX");
    place.sizeY = Size(ini, "SizeY");
  }
  return place;
}

std::vector<player::IniEntry> WindowPlaceEntries(const NormalFrame& frame, const player::WorkArea& area,
                                                 bool resizable) {
  // The frame is measured from the work area's corner, so adding that corner gives screen
  // coordinates: top 20 + area top 30 = 50.
  const int left = frame.left + area.left;
  const int top = frame.top + area.top;
  // Width and height are the same in either coordinate system, so they need no shift.
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  std::vector<player::IniEntry> entries;
  // All four edges count as inside, as on the reading side, so whatever is written here reads
  // back.
  if (left >= area.left && left <= area.right && top >= area.top && top <= area.bottom) {
    entries.push_back({kSection, "PosX", std::to_string(left)});
    entries.push_back({kSection, "PosY", std::to_string(top)});
  }
  if (resizable) {
    entries.push_back({kSection, "SizeX", std::to_string(width)});
    entries.push_back({kSection, "SizeY", std::to_string(height)});
  }
  return entries;
}

}  // namespace kvl::playlist_window
