/*
 * Windows build of ShowWalk: each time walk gets a WalkingWindow, which is created on
 * construction, advanced on every Moved call and destroyed together with its unique_ptr. The
 * progress bar shows the source's position as a percentage of its size. The window never asks the
 * walk to stop.
 */
#include "plugins/audio/mvedec/mve_walk_display.h"

#include <windows.h>
#include <commctrl.h>

#include "plugins/common/dialogs.h"
#include "plugins/common/mul_div.h"
#include "plugins/audio/mvedec/mvedec_resources.h"

namespace kvl::mvedec {

namespace {

using audio::ByteSource;

// Private message sent by Moved; the dialog procedure answers it by draining this window's queued
// messages.
constexpr UINT kDrainMessages = WM_USER + 1;

// The modeless "Walking" window shown while the time walk runs: a progress
// bar over the movie, and the window's own messages drained (not
// dispatched) for at most 10 ms after each audio opcode.
class WalkingWindow final : public WalkDisplay {
 public:
  WalkingWindow(const AudioFilePlugin& plugin, ByteSource& source) : source_(source) {
    // The progress bar class has to be registered before the dialog holding it is created.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    // Remembered so that the destructor can give focus back.
    focus_ = GetFocus();
    window_ = CreateDialogParamA(plugin.Instance, "Walking", plugin.MainWindow, Procedure, 0);
    if (window_ != nullptr) {
      // A range of 0 to 100 matches the percent that Moved computes.
      SendDlgItemMessageA(window_, IDC_MVE_WALK_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
      SendDlgItemMessageA(window_, IDC_MVE_WALK_PROGRESS, PBM_SETPOS, 0, 0);
    }
  }
  WalkingWindow(const WalkingWindow&) = delete;
  WalkingWindow& operator=(const WalkingWindow&) = delete;
  // Focus returns to the window that held it, the dialog is destroyed, and then the focused window
  // is repainted.
  ~WalkingWindow() override {
    SetFocus(focus_);
    if (window_ != nullptr) DestroyWindow(window_);
    if (focus_ != nullptr) UpdateWindow(focus_);
  }

  // This display never stops the walk.
  bool StopRequested() override { return false; }
  void Moved() override {
    if (window_ == nullptr) return;
    // For example, at 3,000,000 of 12,000,000 bytes the bar shows 25; a kUnknown result from
    // MulDivRound shows as 0.
    uint32_t percent = common::MulDivRound(100, source_.Tell(), source_.Size());
    SendDlgItemMessageA(window_, IDC_MVE_WALK_PROGRESS, PBM_SETPOS, percent == common::kUnknown ? 0 : percent, 0);
    SendMessageA(window_, kDrainMessages, 0, 0);
  }

 private:
  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM, LPARAM) try {
    if (message == WM_INITDIALOG) {
      common::CenterDialog(window);
      return TRUE;
    }
    if (message == kDrainMessages) {
      DWORD start = GetTickCount();
      MSG pending;
      // Messages are removed without being dispatched, so input aimed at the window is discarded.
      // The loop ends after 10 ms or once the window's queue is empty; the unsigned subtraction
      // stays correct across tick-count wrap-around.
      while (GetTickCount() - start < 10 && PeekMessageA(&pending, window, 0, 0, PM_REMOVE)) {
      }
      return TRUE;
    }
    return FALSE;
  } catch (...) {
    return FALSE;
  }

  ByteSource& source_;
  HWND focus_ = nullptr;
  HWND window_ = nullptr;
};

}  // namespace

std::unique_ptr<WalkDisplay> ShowWalk(const AudioFilePlugin& plugin, ByteSource& source) {
  return std::make_unique<WalkingWindow>(plugin, source);
}

}  // namespace kvl::mvedec
