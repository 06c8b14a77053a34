// Dragging a window by pressing the left button anywhere on it (the
// EasyMove setting): the play window, the dialog-style playlist window and
// the progress windows.
#pragma once

#include <windows.h>

namespace kvl::ui {

class EasyMove {
 public:
  // The frame areas that keep their own meaning: system-menu box, size
  // box, menu, minimise, maximise, close and help buttons.
  static bool KeepsOwnMeaning(WPARAM hitCode);

  // Left button down at a screen point: notes the grab offset and captures
  // the mouse; false when `on` is false.
  bool Begin(HWND window, POINT screen, bool on);
  // Mouse move: moves the window under the cursor; false when not dragging.
  bool Follow(HWND window);
  // Left button up: gives the capture back.
  void End();
  bool Dragging() const { return moving_; }

 private:
  bool moving_ = false;
  POINT grab_{};
  HWND previousCapture_ = nullptr;
};

}  // namespace kvl::ui
