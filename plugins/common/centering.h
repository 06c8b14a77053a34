// Where a plug-in's dialog goes: centred on its owner (or the work area),
// kept inside the work area. Platform-free.
#pragma once

namespace kvl::common {

struct Rect {
  int left, top, right, bottom;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

struct Point {
  int x, y;
};

// Top-left corner for a dialog of the given size centred on `reference`,
// clamped first to the work area's left/top edge, then to its right/bottom.
Point CenteredPosition(int width, int height, const Rect& reference, const Rect& workArea);

}  // namespace kvl::common
