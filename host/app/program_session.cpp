/*
 * Sets up the play window's session and runs its message loop. Start initialises common controls,
 * hands the progress windows the instance, loads both accelerator tables and the main menu, then
 * creates the play window, whose lifetime runs start-up and shutdown. Every loop message passes
 * TranslateKeys before ordinary translation and dispatch. End destroys the window first, then the
 * menu and tables, nulling each handle so a second call frees nothing.
 */
#include "host/app/program_session.h"

#include <commctrl.h>

#include "host/app/program_startup.h"
#include "host/player/kvl_resources.h"
#include "host/player/play_window.h"
#include "host/ui/progress.h"

namespace kvl::app {

namespace {

// Alt+F4 pressed in another window than the play window (the playlist
// window, a modeless dialog): the system closes the window it was pressed
// in. Accelerator table 101 names it only for the play window, whose
// close ends the program.
bool ClosesAnotherWindow(const MSG& msg, HWND playWindow) {
  // A null hwnd counts as outside the play window too, so that message is also left to the system.
  return msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F4 &&
         (msg.hwnd == nullptr || GetAncestor(msg.hwnd, GA_ROOT) != playWindow);
}

}  // namespace

HWND ProgramSession::Start(HWND owner) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  ui::SetProgressResources(p_.instance);
  playKeys_ = LoadAcceleratorsA(p_.instance, MAKEINTRESOURCEA(IDA_PLAY_WINDOW));
  playlistKeys_ = LoadAcceleratorsA(p_.instance, MAKEINTRESOURCEA(IDA_PLAYLIST_WINDOW));
  p_.menu = LoadMenuA(p_.instance, MAKEINTRESOURCEA(IDM_MAIN));
  window_ = player::CreatePlayWindow(p_, owner, ProgramLifetime(p_));
  return window_;
}

bool ProgramSession::TranslateKeys(MSG& msg) {
  if (p_.editingTitle) return false;
  if (ClosesAnotherWindow(msg, p_.playWindow)) return false;
  // The play window's table goes first, so a key named in both tables reaches the play window.
  if (playKeys_ != nullptr && p_.playWindow != nullptr &&
      TranslateAcceleratorA(p_.playWindow, playKeys_, &msg)) {
    return true;
  }
  return playlistKeys_ != nullptr && p_.playlistWindow != nullptr &&
         TranslateAcceleratorA(p_.playlistWindow, playlistKeys_, &msg);
}

void ProgramSession::Dispatch(MSG& msg) {
  if (TranslateKeys(msg)) return;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

int ProgramSession::RunMessageLoop() {
  MSG msg{};
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) Dispatch(msg);
  return static_cast<int>(msg.wParam);
}

void ProgramSession::End() {
  // Destroying the window runs its shutdown while the menu and accelerator tables still exist.
  if (window_ != nullptr) DestroyWindow(window_);
  window_ = nullptr;
  p_.playWindow = nullptr;
  if (p_.menu != nullptr) DestroyMenu(p_.menu);
  p_.menu = nullptr;
  if (playKeys_ != nullptr) DestroyAcceleratorTable(playKeys_);
  if (playlistKeys_ != nullptr) DestroyAcceleratorTable(playlistKeys_);
  playKeys_ = playlistKeys_ = nullptr;
}

}  // namespace kvl::app
