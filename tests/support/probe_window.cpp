#include "tests/support/probe_window.h"

#include "plugin/kvl_progress_messages.h"

namespace kvl::test {

namespace {
constexpr const char* kClass = "KvlTestProbeWindow";
}

ProbeWindow::ProbeWindow() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = kClass;
  RegisterClassA(&wc);
  window_ = CreateWindowA(kClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, this);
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
