/*
 * A message-only window that copies each string sent with KVL_PM_STEP_TEXT into texts before the
 * message returns, and is destroyed with the object.
 */
#include "tests/support/probe_window.h"

#include "plugin/kvl_progress_messages.h"
#include "tests/support/windows_test_support.h"

namespace kvl::test {

namespace {
constexpr const char* kClass = "KvlTestProbeWindow";
}

ProbeWindow::ProbeWindow() {
  window_ = CreateMessageWindow(kClass, Proc, this);
  // Proc reads the object from the user data; messages that arrive before this line find null and
  // go to DefWindowProcA.
  SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

ProbeWindow::~ProbeWindow() { DestroyWindow(window_); }

LRESULT CALLBACK ProbeWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<ProbeWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == KVL_PM_STEP_TEXT && self != nullptr) {
    self->texts.push_back(reinterpret_cast<const char*>(lParam));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace kvl::test
