// The program entry's work around the play window: common controls,
// accelerator tables, menu resource 100, the play window, the message loop
// and the tear-down after it. KVL.exe's WinMain is a thin caller; tests run
// the same steps in their own process.
#pragma once

#include <windows.h>

#include "host/app/program.h"

namespace kvl::app {

class ProgramSession {
 public:
  explicit ProgramSession(Program& program) : p_(program) {}
  ~ProgramSession() { End(); }
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  // Loads the resources of program.instance and creates the play window,
  // whose initialisation runs the start-up sequence (program.location
  // names the INI file). Null when the window cannot be created.
  HWND Start(HWND owner);

  // Offers a message to accelerator table 101 for the play window, then to
  // table 102 for the playlist window while it exists; true when one of
  // them turned it into a command. Nothing while a title is being edited,
  // and Alt+F4 only in the play window: elsewhere it closes the window it
  // is pressed in.
  bool TranslateKeys(MSG& msg);
  // One message as the loop handles it: the accelerators, else translated
  // and dispatched (no dialog keyboard navigation).
  void Dispatch(MSG& msg);
  // Runs the loop until the quit message; returns its exit code.
  int RunMessageLoop();

  // Destroys the play window (its shutdown sequence), the menu and the
  // accelerator tables. Safe to call twice.
  void End();

  HWND Window() const { return window_; }

 private:
  Program& p_;
  HACCEL playKeys_ = nullptr;
  HACCEL playlistKeys_ = nullptr;
  HWND window_ = nullptr;
};

}  // namespace kvl::app
