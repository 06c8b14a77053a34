// What the host core and the plug-ins ask of windows they are handed:
// paint a window now (after a long step ran on its thread), and send one a
// message (the progress window's messages, plugin/kvl_progress_messages.h).
// Where there are no windows the handles are null and nothing happens.
#pragma once

#include <cstdint>

namespace kvl::platform {

void RepaintNow(void* window);
// The window's answer; 0 for a null window.
intptr_t SendToWindow(void* window, unsigned message, uintptr_t wParam, intptr_t lParam);

}  // namespace kvl::platform
