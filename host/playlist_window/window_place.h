// The playlist window's place in section PlaylistWindow of the INI file:
// PosX and PosY (used only inside the desktop work area), and in the
// resizable style SizeX and SizeY (outer width and height, used only when
// positive). Platform-free.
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
// as a whole; sizes are read only for the resizable style, and a size that
// is not positive is missing.
WindowPlace ReadWindowPlace(const player::IniLookup& ini, const player::WorkArea& area,
                            bool resizable);

// The window's outer frame as it is when neither minimised nor maximised
// (GetWindowPlacement's normal position), in workspace coordinates: from
// the work area's top-left corner. A minimised window is a small strip
// somewhere else; this is the frame it comes back to.
struct NormalFrame {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// PosX and PosY of the normal frame on the screen when both lie in the work
// area, then its SizeX and SizeY for the resizable style.
std::vector<player::IniEntry> WindowPlaceEntries(const NormalFrame& frame, const player::WorkArea& area,
                                                 bool resizable);

}  // namespace kvl::playlist_window
