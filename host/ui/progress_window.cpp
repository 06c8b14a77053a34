/*
 * Keeps the one progress window and its state in a single process-wide record. OpenProgress
 * creates the dialog from the template chosen by kind, and ProgressProc turns Skip, Cancel and
 * close into flags and plug-in messages into text and bar updates. Long operations poll
 * SkipRequested or CancelRequested, and each poll dispatches one pending message of the window
 * before it reads the flag. CloseProgress destroys the window and clears the flags, so a later
 * open starts quiet.
 */
#include <windows.h>
#include <commctrl.h>

#include "host/plugins/reporting.h"
#include "host/ui/easy_move.h"
#include "host/ui/progress.h"
#include "host/ui/progress_percent.h"
#include "host/ui/progress_resources.h"
#include "plugins/common/dialogs.h"

namespace kvl::ui {

namespace {

// Indexed by ProgressKind, so the order must match the enum's values 0 to 3.
constexpr const char* kTemplates[] = {"SimpleProgress", "ProgressDialog", "ProgressDialog2",
                                      "DoubleProgressDialog"};

// A bar with its percent label and the percentage the label shows.
struct Bar {
  int bar;
  int label;
  // Percentage the label currently shows, so the label is rewritten only when the rounded value
  // changes.
  uint32_t shown;
};

// A flag is only reported while window is set; setters and polls check window first and do nothing
// without it.
struct ProgressState {
  HWND window = nullptr;
  HWND owner = nullptr;
  bool skip = false;
  bool cancel = false;
  Bar upper{IDC_PROGRESS_UPPER_BAR, IDC_PROGRESS_UPPER_PERCENT, 0};
  Bar lower{IDC_PROGRESS_LOWER_BAR, IDC_PROGRESS_LOWER_PERCENT, 0};
  HINSTANCE resources = nullptr;
  bool easyMove = true;
  // Dereferenced at every press; a followed setting must outlive the following, and until one is
  // followed this points at easyMove, which is true.
  const bool* easyMoveSetting = &easyMove;  // the program's setting once followed
  // Dragging with EasyMove.
  EasyMove mover;
};

ProgressState g_state;

// Registers the progress bar class once per process, before the first dialog that contains a bar
// is created.
void RegisterControls() {
  static bool done = false;
  if (done) return;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  done = true;
}

// Paints the owner's pending updates so it does not look frozen while the operation blocks its
// message loop.
void RepaintOwner() {
  if (g_state.owner != nullptr) UpdateWindow(g_state.owner);
}

void RepaintNow(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void SetLine(int control, const char* text) {
  if (g_state.window == nullptr) return;
  // A null text shows as empty.
  SetDlgItemTextA(g_state.window, control, text != nullptr ? text : "");
  RepaintNow(g_state.window);
}

// Only called right after a window is created; the label gets kResetPercentLabel, which differs
// from the "0% " that SetBar writes.
void ResetBar(Bar& bar) {
  HWND control = GetDlgItem(g_state.window, bar.bar);
  if (control != nullptr) {
    SendMessageA(control, PBM_SETRANGE32, 0, 100);
    SendMessageA(control, PBM_SETPOS, 0, 0);
  }
  SetDlgItemTextA(g_state.window, bar.label, kResetPercentLabel);
  bar.shown = 0;
}

// The bar position is sent on every call, but the label is rewritten only when the percentage
// differs from shown: 1/3 then 1/3 again sets "33% " once.
void SetBar(Bar& bar, DWORD done, DWORD total) {
  if (g_state.window == nullptr) return;
  uint32_t p = BarPercent(done, total);
  SendDlgItemMessageA(g_state.window, bar.bar, PBM_SETPOS, p, 0);
  if (p != bar.shown) {
    SetDlgItemTextA(g_state.window, bar.label, PercentLabel(p).c_str());
    bar.shown = p;
  }
}

// Handles one pending message of the progress window or its controls.
void HandleOnePending() {
  HWND window = g_state.window;
  MSG msg;
  // Filtering on the window also takes messages for its child controls; IsDialogMessageA handles
  // keyboard navigation before normal dispatch.
  if (window != nullptr && PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
    if (!IsDialogMessageA(window, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  RepaintOwner();
}

// Throws away clicks and keys that were queued before the window appeared
// (at most 50 ms), so that they cannot press Skip or Cancel.
void DiscardEarlyInput(HWND window) {
  DWORD start = GetTickCount();
  MSG msg;
  // Stops at the first empty peek, so with no early input this returns at once rather than waiting
  // 50 ms.
  while (GetTickCount() - start < 50) {
    if (!PeekMessageA(&msg, window, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE) &&
        !PeekMessageA(&msg, window, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
      break;
    }
  }
}

void PressCancel(HWND window) {
  HWND button = GetDlgItem(window, IDC_PROGRESS_CANCEL);
  // A disabled Cancel button ignores both the button and the close request; a dialog without that
  // control is not blocked.
  if (button != nullptr && !IsWindowEnabled(button)) return;
  // Cancel sets skip as well, so a caller that only asks about skip also stops.
  g_state.skip = true;
  g_state.cancel = true;
}

bool HandleEasyMove(HWND window, UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: {
      POINT cursor;
      GetCursorPos(&cursor);
      // The setting is read at the press, so a change made while the window is open applies to the
      // next drag.
      return g_state.mover.Begin(window, cursor, *g_state.easyMoveSetting);
    }
    case WM_MOUSEMOVE:
      return g_state.mover.Follow(window);
    case WM_LBUTTONUP:
      if (!g_state.mover.Dragging()) return false;
      g_state.mover.End();
      return true;
    default:
      return false;
  }
}

const char* TextParam(LPARAM lParam) { return lParam != 0 ? reinterpret_cast<const char*>(lParam) : ""; }

// Answers a plug-in's progress message; false for other messages.
bool HandlePluginMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // Plug-in messages are checked before the dialog's own, so their codes are answered even if they
  // are sent before WM_INITDIALOG.
  result = 0;
  switch (message) {
    case KVL_PM_QUERY_SKIP:
      HandleOnePending();
      result = g_state.skip ? 1 : 0;
      return true;
    case KVL_PM_QUERY_CANCEL:
      HandleOnePending();
      result = g_state.cancel ? 1 : 0;
      return true;
    case KVL_PM_ITEM_PROGRESS:
      SetLowerBar(static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
      return true;
    case KVL_PM_HANDLE_PROGRESS:
      SetLowerBarFromHandle(reinterpret_cast<ResourceHandle*>(lParam));
      return true;
    case KVL_PM_FILE_TEXT:
      SetStatus1(TextParam(lParam));
      return true;
    case KVL_PM_STEP_TEXT:
      SetStatus2(TextParam(lParam));
      return true;
    case KVL_PM_RUN_PROGRESS:
      SetUpperBar(static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
      return true;
    case KVL_PM_RUN_TEXT:
      SetTopLine(TextParam(lParam));
      return true;
    default:
      return false;
  }
}

INT_PTR CALLBACK ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) try {
  LRESULT result = 0;
  if (HandlePluginMessage(message, wParam, lParam, result)) {
    // A dialog procedure returns its message result through DWLP_MSGRESULT; SendMessage then
    // returns this value to the plug-in.
    SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
    return TRUE;
  }
  switch (message) {
    case WM_INITDIALOG:
      kvl::common::CenterDialog(window);
      // Runs during CreateDialogParamA, so keys and clicks queued before the window appeared are
      // dropped before they can reach Skip or Cancel.
      DiscardEarlyInput(window);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_PROGRESS_SKIP) {
        g_state.skip = true;
      } else if (LOWORD(wParam) == IDC_PROGRESS_CANCEL) {
        PressCancel(window);
      }
      // Buttons only set flags; the window stays open until CloseProgress.
      return TRUE;
    case WM_CLOSE:
      PressCancel(window);
      return TRUE;
    default:
      return HandleEasyMove(window, message) ? TRUE : FALSE;
  }
} catch (...) {
  // An exception must not leave the callback; it is reported and the message is counted as
  // handled.
  kvl::host::ReportCurrentException();
  return TRUE;
}

}  // namespace

void SetProgressResources(HINSTANCE instance) { g_state.resources = instance; }

HINSTANCE ProgressResources() {
  // Without a set instance the templates come from the executable's own module.
  return g_state.resources != nullptr ? g_state.resources : GetModuleHandleA(nullptr);
}

void FollowProgressEasyMove(const bool* setting) {
  g_state.easyMoveSetting = setting != nullptr ? setting : &g_state.easyMove;
}

HWND OpenProgress(HWND owner, int kind, const char* caption) {
  // An open window is returned with its kind, caption and flags unchanged, before the kind is even
  // checked.
  if (g_state.window != nullptr) return g_state.window;
  if (kind < kSimpleProgress || kind > kDoubleProgressDialog) return nullptr;
  RegisterControls();
  // Cleared before creation because WM_INITDIALOG already runs inside CreateDialogParamA.
  g_state.skip = false;
  g_state.cancel = false;
  g_state.mover = EasyMove();
  HWND window = CreateDialogParamA(ProgressResources(), kTemplates[kind], owner, ProgressProc, 0);
  if (window == nullptr) return nullptr;
  g_state.window = window;
  g_state.owner = owner;
  SetWindowTextA(window, caption != nullptr ? caption : "");
  RepaintOwner();
  ResetBar(g_state.upper);
  ResetBar(g_state.lower);
  return window;
}

void CloseProgress() {
  if (g_state.window == nullptr) return;
  HWND window = g_state.window;
  if (g_state.owner != nullptr) SetFocus(g_state.owner);
  // Cleared before DestroyWindow so that any setter or poll reached during destruction finds no
  // window.
  g_state.window = nullptr;
  DestroyWindow(window);
  RepaintOwner();
  g_state.owner = nullptr;
  g_state.skip = false;
  g_state.cancel = false;
  g_state.mover = EasyMove();
}

HWND ProgressWindow() { return g_state.window; }

bool SkipRequested() {
  if (g_state.window == nullptr) return false;
  HandleOnePending();
  return g_state.skip;
}

bool CancelRequested() {
  if (g_state.window == nullptr) return false;
  HandleOnePending();
  return g_state.cancel;
}

// Unlike SkipRequested and CancelRequested, these dispatch nothing, so a click still queued is not
// yet counted.
bool SkipFlag() { return g_state.window != nullptr && g_state.skip; }
bool CancelFlag() { return g_state.window != nullptr && g_state.cancel; }

// These act even without a window; OpenProgress clears the flags again.
void ClearSkip() { g_state.skip = false; }
void RequestSkip() { g_state.skip = true; }
void RequestCancel() { g_state.cancel = true; }

void EnableProgressCancel(bool enable) {
  if (g_state.window == nullptr) return;
  HWND button = GetDlgItem(g_state.window, IDC_PROGRESS_CANCEL);
  if (button != nullptr) EnableWindow(button, enable ? TRUE : FALSE);
}

void SetTopLine(const char* text) { SetLine(IDC_PROGRESS_TOP_LINE, text); }
void SetStatus1(const char* text) { SetLine(IDC_PROGRESS_STATUS1, text); }
void SetStatus2(const char* text) { SetLine(IDC_PROGRESS_STATUS2, text); }

void SetUpperBar(DWORD done, DWORD total) { SetBar(g_state.upper, done, total); }
void SetLowerBar(DWORD done, DWORD total) { SetBar(g_state.lower, done, total); }

void SetLowerBarFromHandle(ResourceHandle* handle) {
  // The bar needs both the plug-in's Tell and GetSize; a missing one leaves the bar as it is.
  if (g_state.window == nullptr || handle == nullptr || handle->Plugin == nullptr) return;
  ResourceFilePlugin* plugin = handle->Plugin;
  if (plugin->Tell == nullptr || plugin->GetSize == nullptr) return;
  DWORD position = plugin->Tell(handle);
  DWORD size = plugin->GetSize(handle);
  // Either value at 0xFFFFFFFF leaves the bar unchanged rather than computing a percentage from
  // it.
  if (position == 0xFFFFFFFF || size == 0xFFFFFFFF) return;
  SetLowerBar(position, size);
}

}  // namespace kvl::ui
