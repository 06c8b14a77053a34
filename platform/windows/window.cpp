/*
 * Null-checked wrappers for repainting a window and sending it a message; a null window does
 * nothing, and SendToWindow then returns 0.
 */
#include "platform/window.h"

#include <windows.h>

namespace kvl::platform {

void RepaintNow(void* window) {
  if (window != nullptr) UpdateWindow(static_cast<HWND>(window));
}

intptr_t SendToWindow(void* window, unsigned message, uintptr_t wParam, intptr_t lParam) {
  if (window == nullptr) return 0;
  return SendMessageA(static_cast<HWND>(window), message, wParam, lParam);
}

}  // namespace kvl::platform
