// Pictures of windows as 24-bit BMP files (the idle window's picture of the
// test build, and the window tests' pictures).
#pragma once

#include <windows.h>

namespace kvl::player {

// Paints the window and its children at once and writes what the screen
// shows of it; false when the file cannot be written.
bool SaveWindowPicture(HWND window, const char* path);

}  // namespace kvl::player
