// What every plug-in's dialogs share: centring on the owner and the About
// dialog.
#pragma once

#include <windows.h>

namespace kvl::frame {

// Centres a dialog on its owner window (or the work area when it has none).
void CenterDialog(HWND dialog);

// The credits of one plug-in's About box.
struct AboutTexts {
  const char* description;  // "OWZ Plain Resource File Plug-In"
  const char* version;      // "v1.01"
};

// Shows the plug-in's "About" dialog template modally; returns IDOK.
int ShowAboutDialog(HINSTANCE instance, HWND owner, const AboutTexts& texts);

}  // namespace kvl::frame
