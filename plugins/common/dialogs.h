// What every plug-in's dialogs and the host's windows share: centring on
// the owner, and the plug-ins' information and About dialogs.
#pragma once

#include <windows.h>

namespace kvl::common {

// Top-left corner for a window of the given size centred on `reference`
// (the work area when it is null), kept inside the work area.
POINT CenteredWindowPosition(HWND reference, int width, int height);

// Centres a window on its owner window (or the work area when it has none),
// keeping its size.
void CenterDialog(HWND dialog);

// Shows a modal dialog that only informs: on its initialising message it
// centres itself and calls fill(dialog, context); OK, Cancel or a close
// request end it with IDOK, which is returned.
using FillDialog = void (*)(HWND dialog, const void* context);
int ShowInformationDialog(HINSTANCE instance, const char* templateName, HWND owner, FillDialog fill,
                          const void* context);

// The credits of one plug-in's About box.
struct AboutTexts {
  const char* description;  // "OWZ Plain Resource File Plug-In"
  const char* version;      // "v1.01"
  const char* extra_lines = nullptr;  // further credits lines ("\r\n" breaks), after the notice
  // A "TEXT" resource of the plug-in's module shown in IDC_ABOUT_TEXT, or
  // "No info available." when it is missing; 0 for none.
  int text_resource = 0;
};

// Shows the plug-in's "About" dialog template modally; returns IDOK.
int ShowAboutDialog(HINSTANCE instance, HWND owner, const AboutTexts& texts);

}  // namespace kvl::common
