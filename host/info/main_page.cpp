/*
 * Runs the main page. WM_INITDIALOG fills its text, makes one underlined link font in a shared
 * static, and subclasses each present link control so it shows a hand cursor. DrawLink paints the
 * owner-drawn links with that font. A click opens the caption as a mail or web target through the
 * shell, falling back to Internet Explorer. OK or Cancel with this page in front resets the start
 * page to 0, and WM_DESTROY deletes the font.
 */
#include "host/info/main_page.h"

#include <commctrl.h>
#include <prsht.h>
#include <shellapi.h>

#include <string>

#include "host/info/info_dialog.h"
#include "host/info/info_resources.h"
#include "host/info/info_texts.h"
#include "host/plugins/reporting.h"
#include "host/plugins/text_fields.h"

namespace kvl::info {

namespace {

constexpr UINT_PTR kLinkSubclass = 1;

bool IsLink(int id) { return id >= IDC_INFO_LINK_FIRST && id <= IDC_INFO_LINK_LAST; }
// Kind alternates from the first id: 1105 is Mail, 1106 Web, 1107 Mail, up to 1113.
LinkKind KindOf(int id) { return (id - IDC_INFO_LINK_FIRST) % 2 == 0 ? LinkKind::Mail : LinkKind::Web; }

std::string WindowText(HWND window) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  // One extra char leaves room for the terminator; the string is then cut to the count actually
  // copied, 0 on failure.
  text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

bool ShellOpen(HWND owner, const std::string& target) {
  // ShellExecuteA reports success with a value above 32.
  return reinterpret_cast<INT_PTR>(ShellExecuteA(owner, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

bool Run(const std::string& command) { return WinExec(command.c_str(), SW_SHOWNORMAL) >= 32; }

// The link font, made when the page starts and deleted when it ends.
HFONT& LinkFont() {
  static HFONT font = nullptr;
  return font;
}

LRESULT CALLBACK LinkProc(HWND link, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) try {
  if (message == WM_SETCURSOR) {
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));  // the pointing hand
    return TRUE;
  }
  // The subclass is removed as the control is destroyed, then the message still goes on to
  // DefSubclassProc.
  if (message == WM_NCDESTROY) RemoveWindowSubclass(link, LinkProc, kLinkSubclass);
  return DefSubclassProc(link, message, wParam, lParam);
} catch (...) {
  kvl::host::ReportCurrentException();
  return 0;
}

void InitPage(HWND page) {
  SetWindowLongPtrA(page, DWLP_USER, 0);
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(page, GWLP_HINSTANCE));
  SetDlgItemTextA(page, IDC_INFO_MAIN_TEXT, LoadInfoText(instance, IDT_INFO_MAIN).c_str());
  HDC screen = GetDC(nullptr);
  // An 8-point height as negative pixels, which asks for character height: at 96 dpi, -MulDiv(8,
  // 96, 72) is -11.
  int height = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  LinkFont() = CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, TRUE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
  for (int id = IDC_INFO_LINK_FIRST; id <= IDC_INFO_LINK_LAST; ++id) {
    HWND link = GetDlgItem(page, id);
    if (link == nullptr) continue;  // a link without a target is left out of the page
    SendMessageA(link, WM_SETFONT, reinterpret_cast<WPARAM>(LinkFont()), FALSE);
    SetWindowSubclass(link, LinkProc, kLinkSubclass, 0);
  }
}

void DrawLink(const DRAWITEMSTRUCT& item) {
  std::string caption = WindowText(item.hwndItem);
  HGDIOBJ old = SelectObject(item.hDC, LinkFont());
  SetBkMode(item.hDC, TRANSPARENT);
  bool pressed = (item.itemState & ODS_SELECTED) != 0;
  // Red while the link is held down, blue otherwise.
  SetTextColor(item.hDC, pressed ? RGB(255, 0, 0) : RGB(0, 0, 255));
  TextOutA(item.hDC, item.rcItem.left, item.rcItem.top, caption.c_str(), static_cast<int>(caption.size()));
  SelectObject(item.hDC, old);
}

void OpenLink(HWND page, HWND link, LinkKind kind) {
  std::string target = LinkTarget(WindowText(link), kind);
  if (ShellOpen(page, target)) return;
  // An error is reported only when both the shell and Internet Explorer fail.
  if (!Run("iexplore.exe " + target)) host::ReportError("Failed to launch Internet Explorer.", nullptr);
}

}  // namespace

void ViewDocs(HWND owner) {
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  std::string docs = host::PathWithExtension(program, ".txt");
  if (ShellOpen(owner, docs)) return;
  // Quoted, so that a path with spaces reaches Notepad whole.
  if (!Run("notepad.exe \"" + docs + "\"")) host::ReportError("Failed to display documentation.", nullptr);
}

INT_PTR CALLBACK MainPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) try {
  try {
    switch (message) {
      case WM_INITDIALOG: InitPage(page); return TRUE;
      case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // Owner-drawn controls outside the link range return FALSE and are not drawn here.
        if (!IsLink(static_cast<int>(item.CtlID))) return FALSE;
        DrawLink(item);
        return TRUE;
      }
      case WM_COMMAND: {
        int id = LOWORD(wParam);
        // Only clicks are handled; other notifications return FALSE.
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        if (IsLink(id)) OpenLink(page, reinterpret_cast<HWND>(lParam), KindOf(id));
        if (id == IDC_INFO_VIEW_DOCS) ViewDocs(page);
        return TRUE;
      }
      case WM_NOTIFY: {
        UINT code = reinterpret_cast<NMHDR*>(lParam)->code;
        if ((code == PSN_APPLY || code == PSN_RESET) && PropSheet_GetCurrentPageHwnd(GetParent(page)) == page) {
          // The main page is index 0, so it stores 0 directly.
          InfoStartPage() = 0;
        }
        return FALSE;
      }
      case WM_DESTROY:
        // The font lives in one static. It is made at page start and deleted here, and the null
        // reset stops a second delete of the same handle.
        if (LinkFont() != nullptr) DeleteObject(LinkFont());
        LinkFont() = nullptr;
        return FALSE;
      default: return FALSE;
    }
  } catch (...) {
    return FALSE;
  }
} catch (...) {
  kvl::host::ReportCurrentException();
  return TRUE;
}

}  // namespace kvl::info
