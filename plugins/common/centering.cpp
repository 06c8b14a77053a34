/*
 * Computes a dialog's top-left corner centred on a reference rectangle, then pushes it back inside
 * the work area, using no platform calls.
 */
#include "plugins/common/centering.h"

namespace kvl::common {

namespace {

int Clamp(int position, int size, int low, int high) {
  if (position < low) return low;
  // E.g. area 0–1000, size 300, position 900 gives 700; a dialog wider than the area can end left
  // of `low`.
  if (position + size > high) return high - size;
  return position;
}

}  // namespace

Point CenteredPosition(int width, int height, const Rect& reference, const Rect& workArea) {
  int x = reference.left + (reference.Width() - width) / 2;
  int y = reference.top + (reference.Height() - height) / 2;
  return {Clamp(x, width, workArea.left, workArea.right),
          Clamp(y, height, workArea.top, workArea.bottom)};
}

}  // namespace kvl::common
