/*
 * Moves a window by mouse drag. Begin stores the cursor's offset from the window's top-left corner
 * and takes the capture, Follow keeps that offset under the cursor, and End restores the earlier
 * capture.
 */
#include "host/ui/easy_move.h"

namespace kvl::ui {

bool EasyMove::KeepsOwnMeaning(WPARAM hit) {
  return hit == HTSYSMENU || hit == HTSIZE || hit == HTMENU || hit == HTMINBUTTON ||
         hit == HTMAXBUTTON || hit == HTCLOSE || hit == HTHELP;
}

bool EasyMove::Begin(HWND window, POINT screen, bool on) {
  if (!on) return false;
  RECT r;
  GetWindowRect(window, &r);
  // For example, a press at (500,300) on a window whose top-left corner is at (450,280) stores
  // (50,20).
  grab_ = {screen.x - r.left, screen.y - r.top};
  previousCapture_ = SetCapture(window);
  moving_ = true;
  return true;
}

bool EasyMove::Follow(HWND window) {
  if (!moving_) return false;
  POINT at;
  GetCursorPos(&at);
  SetWindowPos(window, nullptr, at.x - grab_.x, at.y - grab_.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  return true;
}

void EasyMove::End() {
  if (!moving_) return;
  moving_ = false;
  if (previousCapture_ != nullptr) {
    SetCapture(previousCapture_);
  } else {
    ReleaseCapture();
  }
}

}  // namespace kvl::ui
