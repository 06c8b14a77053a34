// The resizable playlist window's toolbar (control 1063): 30 buttons over
// the 23 pictures of bitmap 1066, each carrying the string number of its
// tooltip text.
#pragma once

#include <windows.h>

namespace kvl::playlist_window {

// The play button's index and the sort button's (where the sort popup opens).
inline constexpr int kPlayButtonIndex = 9;
inline constexpr int kSortButtonIndex = 29;

HWND CreatePlaylistToolbar(HWND parent, HINSTANCE instance);
// Image 19 and tooltip 23 while playing, image 0 and tooltip 8 otherwise.
void ShowPlayingFace(HWND toolbar, bool playing);
// The string number a button carries (0 for none).
int TooltipStringOf(HWND toolbar, int command);
void EnableToolbarButton(HWND toolbar, int command, bool enabled);
// Spans the parent's client width at the top, keeping its height; returns
// that height.
int FitToolbar(HWND toolbar);

}  // namespace kvl::playlist_window
