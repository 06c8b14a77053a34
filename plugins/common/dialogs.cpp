/*
 * Provides shared plug-in dialogs: a position helper that centres a window on its owner inside the
 * work area, a generic modal information dialog whose content a callback fills, and the About
 * dialog built on it. ShowInformationDialog passes the callback and its context as the init
 * parameter; the procedure centres the dialog and then calls the callback exactly once.
 * ShowAboutDialog supplies FillCredits, which builds the credits text and loads an optional "TEXT"
 * resource.
 */
#include "plugins/common/dialogs.h"

#include <string>

#include "plugins/common/centering.h"
#include "plugins/common/about_resources.h"

namespace kvl::common {

namespace {

constexpr const char* kNoticeLine = "Copyright (c) 1998-2001 OWZ. Freeware.";
constexpr const char* kContactLine = "Comments and reports: owz@kavrel.invalid";

// Converts the platform RECT into the platform-free Rect that CenteredPosition takes.
Rect ToRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Lives on ShowInformationDialog's stack for the length of the modal call.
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
      // lParam carries the pointer only with WM_INITDIALOG; it is not stored, so the fill callback
      // can run only here.
      const auto* info = reinterpret_cast<const InformationDialog*>(lParam);
      info->fill(dialog, info->context);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) return FALSE;
      // OK and Cancel both end with IDOK, so the result does not tell which one closed the dialog.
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

struct AboutCall {
  HINSTANCE instance;
  const AboutTexts* texts;
};

// The text of a "TEXT" resource; resources are not zero-terminated.
std::string TextResource(HINSTANCE instance, int id) {
  HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(id), "TEXT");
  HGLOBAL loaded = found != nullptr ? LoadResource(instance, found) : nullptr;
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return "No info available.";
  // The length comes from SizeofResource because the resource bytes carry no terminator.
  return std::string(static_cast<const char*>(bytes), SizeofResource(instance, found));
}

void FillCredits(HWND dialog, const void* context) {
  const auto* call = static_cast<const AboutCall*>(context);
  const AboutTexts* texts = call->texts;
  // The lines are joined with "\r\n", the line break a multi-line edit control shows.
  std::string credits = std::string(texts->description) + " " + texts->version + "\r\n" +
                        kNoticeLine + "\r\n" + kContactLine;
  if (texts->extra_lines != nullptr) credits += std::string("\r\n") + texts->extra_lines;
  SetDlgItemTextA(dialog, IDC_ABOUT_CREDITS, credits.c_str());
  // A text_resource of 0 leaves the IDC_ABOUT_TEXT control as the template has it.
  if (texts->text_resource != 0) {
    SetDlgItemTextA(dialog, IDC_ABOUT_TEXT, TextResource(call->instance, texts->text_resource).c_str());
  }
}

}  // namespace

POINT CenteredWindowPosition(HWND reference, int width, int height) {
  RECT work, around;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // With no reference window, or when its rectangle cannot be read, the dialog is centred on the
  // work area itself.
  if (reference == nullptr || !GetWindowRect(reference, &around)) around = work;
  Point p = CenteredPosition(width, height, ToRect(around), ToRect(work));
  return {p.x, p.y};
}

void CenterDialog(HWND dialog) {
  RECT window;
  GetWindowRect(dialog, &window);
  // The owner comes from GW_OWNER; an unowned dialog gets a null reference and is centred on the
  // work area.
  POINT p = CenteredWindowPosition(GetWindow(dialog, GW_OWNER), window.right - window.left,
                                   window.bottom - window.top);
  // SWP_NOSIZE makes the zero width and height be ignored, so only the position changes.
  SetWindowPos(dialog, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int ShowInformationDialog(HINSTANCE instance, const char* templateName, HWND owner, FillDialog fill,
                          const void* context) {
  InformationDialog info{fill, context};
  // The procedure always ends with IDOK, so any other result means DialogBoxParamA itself failed.
  return static_cast<int>(DialogBoxParamA(instance, templateName, owner, InformationProc,
                                          reinterpret_cast<LPARAM>(&info)));
}

int ShowAboutDialog(HINSTANCE instance, HWND owner, const AboutTexts& texts) {
  AboutCall call{instance, &texts};
  // The template named "About" must contain the IDC_ABOUT_CREDITS and IDC_ABOUT_TEXT controls that
  // FillCredits sets.
  return ShowInformationDialog(instance, "About", owner, FillCredits, &call);
}

}  // namespace kvl::common
