// Drives a plug-in's modal dialog or message box from a second thread while
// the slot that shows it runs on the test's thread.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/modal_script.h"

namespace kvl::test {

// Runs `show` on this thread; meanwhile waits (up to kWaitLimitMs) for a dialog of
// this process with `caption` and runs `drive` on it from a second thread.
// `drive` must end the dialog (PressButton). False when no such dialog
// appeared.
bool DriveDialog(const std::string& caption, const std::function<void(HWND)>& drive,
                 const std::function<void()>& show);

// Presses a button of a dialog the way PostClick does.
void PressButton(HWND dialog, int id);
void SetChecked(HWND dialog, int id, bool checked);
bool IsChecked(HWND dialog, int id);

// The text of a message box (its static control).
inline constexpr int kMessageBoxText = 0xFFFF;

// Runs `show` and returns the text of the message box with `caption` that it
// shows, closing it with OK; empty when none appeared.
std::string MessageBoxTextOf(const std::string& caption, const std::function<void()>& show);

// Runs `show` and returns the texts of `controls` in the dialog with
// `caption` that it shows, closing it with OK; nothing when none appeared.
std::optional<std::vector<std::string>> DialogTextsOf(const std::string& caption, const std::vector<int>& controls,
                                                      const std::function<void()>& show);

}  // namespace kvl::test
