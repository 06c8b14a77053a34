/*
 * Lets a test run code that shows a modal dialog on its own thread while a helper thread finds
 * that dialog by caption among this process's visible top-level windows and drives it. DriveDialog
 * links the two threads through atomics: the helper stops waiting once the dialog appears or once
 * show has returned. MessageBoxTextOf and DialogTextsOf read control texts and dismiss the window
 * with OK.
 */
#include "tests/support/dialog_driver.h"

#include <atomic>
#include <thread>

#include "tests/support/windows_test_support.h"

namespace kvl::test {

namespace {

struct Search {
  const std::string* caption;
  HWND found;
};

BOOL CALLBACK MatchCaption(HWND window, LPARAM param) {
  auto* s = reinterpret_cast<Search*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  if (process == GetCurrentProcessId() && *s->caption == text && IsWindowVisible(window)) {
    s->found = window;
    return FALSE;
  }
  return TRUE;
}

HWND FindDialog(const std::string& caption) {
  Search search{&caption, nullptr};
  EnumWindows(MatchCaption, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

bool DriveDialog(const std::string& caption, const std::function<void(HWND)>& drive,
                 const std::function<void()>& show) {
  std::atomic<bool> found{false};
  std::atomic<bool> shown{false};
  std::thread driver([&] {
    HWND dialog = nullptr;
    // shown ends the wait when show returned without any dialog, so join does not stall until the
    // wait limit.
    WaitFor([&] { return shown || (dialog = FindDialog(caption)) != nullptr; });
    if (dialog != nullptr) {
      found = true;
      drive(dialog);
    }
  });
  show();
  shown = true;
  // Joined before returning because the helper captures these locals by reference.
  driver.join();
  return found;
}

void PressButton(HWND dialog, int id) { PostClick(dialog, id); }

void SetChecked(HWND dialog, int id, bool checked) {
  SendMessageA(GetDlgItem(dialog, id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool IsChecked(HWND dialog, int id) {
  return SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::string MessageBoxTextOf(const std::string& caption, const std::function<void()>& show) {
  std::string text;
  DriveDialog(
      caption,
      [&](HWND box) {
        text = ControlText(box, kMessageBoxText);
        PressButton(box, IDOK);
      },
      show);
  return text;
}

std::optional<std::vector<std::string>> DialogTextsOf(const std::string& caption, const std::vector<int>& controls,
                                                      const std::function<void()>& show) {
  std::vector<std::string> texts;
  bool shown = DriveDialog(
      caption,
      [&](HWND dialog) {
        for (int id : controls) texts.push_back(ControlText(dialog, id));
        PressButton(dialog, IDOK);
      },
      show);
  // nullopt tells "no dialog appeared" apart from a dialog with no controls asked for.
  if (!shown) return std::nullopt;
  return texts;
}

}  // namespace kvl::test
