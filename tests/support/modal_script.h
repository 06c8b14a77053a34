// Drives modal windows of the test's own thread: a thread timer runs the
// steps in order from inside whatever modal loop is running, so a test can
// open a modal property sheet (and dialogs above it), work its controls and
// close it again. A step returns false to be tried again at the next tick.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace kvl::test {

class ModalScript {
 public:
  using Step = std::function<bool()>;

  ModalScript& Then(Step step);
  // Runs `open` (which returns when the modal window is closed) while the
  // steps run; false when the steps did not all finish before it returned
  // or when `limitMs` passed first (the script then cancels what is open).
  bool Run(const std::function<void()>& open, DWORD limitMs = 60000);

  // The visible top-level window of this thread with this caption, or null.
  static HWND FindWindowTitled(const char* caption);
  // A visible dialog of this thread owned by `owner`, or null.
  static HWND FindOwnedDialog(HWND owner);

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  void RunSteps();

  std::deque<Step> steps_;
  bool running_ = false;
  DWORD started_ = 0;
  DWORD limitMs_ = 0;
  bool timedOut_ = false;
};

// A step that runs `body` once.
ModalScript::Step Once(std::function<void()> body);

// A modal property sheet of this thread, found by its caption: the first
// step finds it, the given steps work it, and Run is true when they all ran
// and the sheet has closed.
class SheetScript {
 public:
  explicit SheetScript(const char* caption) : caption_(caption) {}
  bool Run(std::vector<ModalScript::Step> steps, const std::function<void()>& open);

  HWND Sheet() const { return sheet_; }
  // Brings page `index` to the front and returns it.
  HWND ShowPage(int index) const;
  int CurrentIndex() const;
  HWND Page(int index) const;
  // A step that presses one of the sheet's buttons (PSBTN_OK, ...).
  ModalScript::Step Press(int button) const;

 private:
  const char* caption_;
  HWND sheet_ = nullptr;
};

// Presses the button of a dialog as a click does (the notification is posted,
// so a modal dialog it opens does not block the script).
void PostClick(HWND dialog, int id);

// The text of a dialog's control.
std::string ControlText(HWND dialog, int id);

}  // namespace kvl::test
