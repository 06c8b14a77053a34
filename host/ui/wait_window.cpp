/*
 * Shows the modeless "Wait" dialog, taken from the same resources as the progress templates,
 * centred on its owner until the caller destroys it.
 */
#include "host/ui/progress.h"
#include "host/ui/progress_resources.h"
#include "plugins/common/dialogs.h"

namespace kvl::ui {

namespace {

INT_PTR CALLBACK WaitProc(HWND, UINT message, WPARAM, LPARAM) try {
  // TRUE for WM_INITDIALOG lets the dialog set its default focus; every other message falls to
  // default dialog handling.
  return message == WM_INITDIALOG ? TRUE : FALSE;
} catch (...) {
  return FALSE;
}

}  // namespace

HWND ShowWait(HWND owner, const char* caption, const char* text) {
  HWND wait = CreateDialogParamA(ProgressResources(), "Wait", owner, WaitProc, 0);
  if (wait == nullptr) return nullptr;
  SetWindowTextA(wait, caption != nullptr ? caption : "");
  SetDlgItemTextA(wait, IDC_WAIT_TEXT, text != nullptr ? text : "");
  kvl::common::CenterDialog(wait);
  // UpdateWindow paints the dialog now rather than at the next pass of the message loop.
  ShowWindow(wait, SW_SHOW);
  UpdateWindow(wait);
  return wait;
}

void CloseWait(HWND wait) {
  // A null handle, as returned when creation failed, is ignored.
  if (wait != nullptr) DestroyWindow(wait);
}

}  // namespace kvl::ui
