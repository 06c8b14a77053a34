/*
 * Runs a queue of test steps from a thread timer while a modal window's own message loop holds the
 * test inside `open`. Run points a file-wide pointer at the script, starts a 30 ms timer and calls
 * `open`. Each tick pops steps from the front for as long as they return true. Windows are found
 * by enumerating the current thread's visible windows, either by caption or as a dialog with a
 * given owner. SheetScript puts a find-the-sheet step before the caller's steps, and its helpers
 * send property-sheet messages to the handle that step stores.
 */
#include "tests/support/modal_script.h"

#include <commctrl.h>
#include <prsht.h>

namespace kvl::test {

namespace {

// Set for the length of Run so that the static timer callback can reach the script; while it is
// null, ticks do nothing.
ModalScript* g_script = nullptr;

struct Search {
  const char* caption;
  HWND owner;
  HWND found;
};

BOOL CALLBACK Match(HWND window, LPARAM param) {
  auto& search = *reinterpret_cast<Search*>(param);
  if (!IsWindowVisible(window)) return TRUE;
  if (search.caption != nullptr) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    if (lstrcmpA(text, search.caption) != 0) return TRUE;
  } else {
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    // "#32770" is the window class of dialog boxes; a null caption selects by class and owner
    // instead of by text.
    if (lstrcmpA(name, "#32770") != 0 || GetWindow(window, GW_OWNER) != search.owner) return TRUE;
  }
  search.found = window;
  // FALSE stops the enumeration at the first match.
  return FALSE;
}

HWND FindInThread(const char* caption, HWND owner) {
  Search search{caption, owner, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), Match, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

ModalScript& ModalScript::Then(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}

HWND ModalScript::FindWindowTitled(const char* caption) { return FindInThread(caption, nullptr); }
HWND ModalScript::FindOwnedDialog(HWND owner) { return FindInThread(nullptr, owner); }

void CALLBACK ModalScript::Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (g_script != nullptr) g_script->RunSteps();
}

void ModalScript::RunSteps() {
  if (running_) return;  // a step's own message loop ticks too
  running_ = true;
  // The unsigned subtraction keeps the elapsed time right across a GetTickCount wraparound.
  if (GetTickCount() - started_ > limitMs_) {
    timedOut_ = true;
    steps_.clear();
    // Closes whatever modal window the script left open.
    HWND active = GetActiveWindow();
    if (active != nullptr) PostMessageA(active, WM_COMMAND, IDCANCEL, 0);
  }
  while (!steps_.empty() && steps_.front()()) steps_.pop_front();
  running_ = false;
}

bool ModalScript::Run(const std::function<void()>& open, DWORD limitMs) {
  g_script = this;
  started_ = GetTickCount();
  limitMs_ = limitMs;
  timedOut_ = false;
  // A thread timer with no window, whose WM_TIMER reaches Tick through any message loop of this
  // thread, including the modal one inside `open`.
  UINT_PTR timer = SetTimer(nullptr, 0, 30, Tick);
  open();
  KillTimer(nullptr, timer);
  g_script = nullptr;
  // True only when every step was popped and no timeout cleared them.
  bool finished = steps_.empty() && !timedOut_;
  steps_.clear();
  return finished;
}

ModalScript::Step Once(std::function<void()> body) {
  return [body = std::move(body)] {
    body();
    return true;
  };
}

bool SheetScript::Run(std::vector<ModalScript::Step> steps, const std::function<void()>& open) {
  ModalScript script;
  // This step stores the sheet's handle for ShowPage, Page and Press, and keeps returning false
  // until the sheet is visible.
  script.Then([this] {
    sheet_ = ModalScript::FindWindowTitled(caption_);
    return sheet_ != nullptr;
  });
  for (auto& step : steps) script.Then(std::move(step));
  bool done = script.Run(open);
  // The sheet must also be gone once `open` has returned.
  return done && ModalScript::FindWindowTitled(caption_) == nullptr;
}

HWND SheetScript::ShowPage(int index) const {
  PropSheet_SetCurSel(sheet_, nullptr, index);
  return PropSheet_GetCurrentPageHwnd(sheet_);
}

int SheetScript::CurrentIndex() const {
  return PropSheet_HwndToIndex(sheet_, PropSheet_GetCurrentPageHwnd(sheet_));
}

HWND SheetScript::Page(int index) const { return PropSheet_IndexToHwnd(sheet_, index); }

ModalScript::Step SheetScript::Press(int button) const {
  return Once([this, button] { PropSheet_PressButton(sheet_, button); });
}

void PostClick(HWND dialog, int id) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

std::string ControlText(HWND dialog, int id) {
  char text[1024] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

}  // namespace kvl::test
