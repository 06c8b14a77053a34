/*
 * Shows the plug-ins' small modal information dialogs, the About box among them.
 * ShowInformationDialog hands InformationProc a fill callback and its context through the dialog's
 * creation parameter; WM_INITDIALOG centres the dialog and runs the callback once. Every way of
 * closing ends with IDOK. ShowAboutDialog is that path with FillCredits writing the credits text.
 */
#include "plugins/resource/frame/dialogs.h"

#include <string>

#include "plugins/resource/frame/centering.h"
#include "plugins/resource/frame/frame_resources.h"

namespace kvl::frame {

namespace {

constexpr const char* kNoticeLine = "Copyright (c) 1998-2001 OWZ. Freeware.";
constexpr const char* kContactLine = "Comments and reports: owz@kavrel.invalid";

Rect ToRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Lives on ShowInformationDialog's stack; DialogBoxParamA is modal, so it outlives the
// WM_INITDIALOG that reads it.
struct InformationDialog {
  FillDialog fill;
  const void* context;
};

// No C++ exception may leave a dialog procedure: one that meets it closes
// the dialog.
INT_PTR CALLBACK InformationProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) try {
  switch (message) {
    case WM_INITDIALOG: {
      CenterDialog(dialog);
      const auto* info = reinterpret_cast<const InformationDialog*>(lParam);
      info->fill(dialog, info->context);
      return TRUE;
    }
    case WM_COMMAND:
      // Other command ids return FALSE and leave the dialog open.
      if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) return FALSE;
      EndDialog(dialog, IDOK);
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, IDOK);
      return TRUE;
    default:
      return FALSE;
  }
} catch (...) {
  EndDialog(dialog, IDOK);
  return TRUE;
}

void FillCredits(HWND dialog, const void* context) {
  const auto* texts = static_cast<const AboutTexts*>(context);
  std::string credits = std::string(texts->description) + " " + texts->version + "\r\n" +
                        kNoticeLine + "\r\n" + kContactLine;
  // An extra line is added only when one is given; otherwise the text ends with the contact line.
  if (texts->extraLine != nullptr) credits += std::string("\r\n") + texts->extraLine;
  SetDlgItemTextA(dialog, IDC_ABOUT_CREDITS, credits.c_str());
}

}  // namespace

void CenterDialog(HWND dialog) {
  RECT window, work, reference;
  GetWindowRect(dialog, &window);
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  HWND owner = GetWindow(dialog, GW_OWNER);
  // The work area is the reference when there is no owner or its rectangle cannot be read.
  if (owner == nullptr || !GetWindowRect(owner, &reference)) reference = work;
  Rect w = ToRect(window);
  Point p = CenteredPosition(w.Width(), w.Height(), ToRect(reference), ToRect(work));
  // SWP_NOSIZE keeps the template's size, so only the position changes.
  SetWindowPos(dialog, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int ShowInformationDialog(HINSTANCE instance, const char* templateName, HWND owner, FillDialog fill,
                          const void* context) {
  InformationDialog info{fill, context};
  // DialogBoxParamA returns -1 when the dialog cannot be created, and otherwise the value given to
  // EndDialog.
  return static_cast<int>(DialogBoxParamA(instance, templateName, owner, InformationProc,
                                          reinterpret_cast<LPARAM>(&info)));
}

int ShowAboutDialog(HINSTANCE instance, HWND owner, const AboutTexts& texts) {
  return ShowInformationDialog(instance, "About", owner, FillCredits, &texts);
}

}  // namespace kvl::frame
