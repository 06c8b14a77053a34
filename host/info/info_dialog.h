// The information dialog: the modal property sheet "OWZ Kavrel Info" with
// the main page and the credits, help, tips, options and project texts,
// opened on the page that was in front when it was last closed.
#pragma once

#include <windows.h>

#include <string>

namespace kvl::info {

// The sheet's result; -1 when it could not be created. The pages come from
// `instance`'s resources.
INT_PTR ShowInfoDialog(HINSTANCE instance, HWND owner);

// The page the sheet opens on (0 at program start).
int& InfoStartPage();

// A TEXT resource as the pages show it; "No info available." when missing.
std::string LoadInfoText(HINSTANCE instance, int id);

}  // namespace kvl::info
