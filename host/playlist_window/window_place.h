// The playlist window's place in section PlaylistWindow of the INI file:
// PosX and PosY (used only inside the desktop work area), and in the
// resizable style SizeX and SizeY (outer width and height). Platform-free.
#pragma once

#include <optional>
#include <vector>

#include "host/player/program_settings.h"

namespace kvl::playlist_window {

struct WindowPlace {
  std::optional<int> posX, posY;  // both or neither
  std::optional<int> sizeX, sizeY;
};

// A position with either value missing or outside the work area is missing
// as a whole; sizes are read only for the resizable style.
WindowPlace ReadWindowPlace(const player::IniLookup& ini, const player::WorkArea& area,
                            bool resizable);

// PosX and PosY when both lie in the work area, then SizeX and SizeY for the
// resizable style.
std::vector<player::IniEntry> WindowPlaceEntries(int left, int top, int width, int height,
                                                 const player::WorkArea& area, bool resizable);

}  // namespace kvl::playlist_window
