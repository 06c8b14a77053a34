/*
 * A thread-wide hook watches each message after the window procedure has handled it. When it sees
 * WM_INITDIALOG, it records the dialog's texts in a global list and ends the dialog at once; Take
 * hands that list over.
 */
#include "tests/sweep/dialog_capture.h"

#include <windows.h>

namespace kvl::sweep {

namespace {

// One hook handle and one list serve the whole process, so only one DialogCapture can hook at a
// time.
HHOOK g_hook = nullptr;
std::vector<std::string> g_dialogs;

std::string WindowText(HWND window) {
  char text[2048];
  int n = GetWindowTextA(window, text, sizeof text);
  // GetWindowTextA returns 0 for an empty or failed read; this guard keeps a bad count from sizing
  // the string.
  return std::string(text, n > 0 ? size_t(n) : 0);
}

BOOL CALLBACK AddControlText(HWND control, LPARAM texts) {
  std::string text = WindowText(control);
  if (!text.empty()) *reinterpret_cast<std::string*>(texts) += "\n" + text;
  return TRUE;
}

LRESULT CALLBACK AfterMessage(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  // The hook fires after the dialog procedure returns, so controls its initialisation filled in
  // are already readable.
  if (code == HC_ACTION && message->message == WM_INITDIALOG) {
    std::string texts = WindowText(message->hwnd);
    EnumChildWindows(message->hwnd, AddControlText, reinterpret_cast<LPARAM>(&texts));
    g_dialogs.push_back(texts);
    EndDialog(message->hwnd, IDOK);
  }
  return CallNextHookEx(g_hook, code, wParam, lParam);
}

}  // namespace

DialogCapture::DialogCapture() {
  g_hook = SetWindowsHookExA(WH_CALLWNDPROCRET, AfterMessage, nullptr, GetCurrentThreadId());
}

DialogCapture::~DialogCapture() {
  if (g_hook != nullptr) UnhookWindowsHookEx(g_hook);
  g_hook = nullptr;
}

std::vector<std::string> DialogCapture::Take() {
  std::vector<std::string> dialogs;
  dialogs.swap(g_dialogs);
  return dialogs;
}

}  // namespace kvl::sweep
