// The options dialog: the modal property sheet "KVL Options" with the
// Playback, Playlist, Saving, AF Plug-Ins and RF Plug-Ins pages, opened on
// the page that was in front at the last Apply or Cancel.
#pragma once

#include <windows.h>

#include "host/app/program.h"

namespace kvl::player::options {

// The sheet's result; -1 when it could not be created.
INT_PTR OpenOptions(app::Program& program, HWND owner);

}  // namespace kvl::player::options
