// Files dropped on one of KVL's windows (the play window or the playlist
// window): the "Drop" popup when the drop mode is "ask", then the chosen
// action over every file under the progress window.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include "host/app/program.h"

namespace kvl::player {

// Brings `window` to the foreground, handles the drop and finishes it. A
// drop while a save or convert run holds nodes of the list is ignored.
void HandleDrop(app::Program& program, HWND window, HDROP drop);

}  // namespace kvl::player
