// The information dialog's main page: the program's icon, name and text,
// the link controls and "&View docs".
#pragma once

#include <windows.h>

namespace kvl::info {

INT_PTR CALLBACK MainPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// Opens the documentation file beside the program (its path with ".txt"),
// with the shell, else with Notepad; reports when neither works.
void ViewDocs(HWND owner);

}  // namespace kvl::info
