#include "platform/window.h"

namespace kvl::platform {

// The native build shows no windows: every window handle is null.
void RepaintNow(void*) {}

intptr_t SendToWindow(void*, unsigned, uintptr_t, intptr_t) { return 0; }

}  // namespace kvl::platform
