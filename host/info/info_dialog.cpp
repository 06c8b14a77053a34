/*
 * Builds the information property sheet from the kPages table. Page 0 runs MainPageProc and the
 * others run TextPageProc, and each page learns its index from its PROPSHEETPAGEA lParam. Text
 * pages load a TEXT resource into their edit control, and the tips page also gets a tab stop. The
 * start page lives in InfoStartPage(): the page procedures set it on OK or Cancel, and
 * ShowInfoDialog reads and clamps it.
 */
#include "host/info/info_dialog.h"

#include <commctrl.h>
#include <prsht.h>

#include <iterator>

#include "host/info/info_resources.h"
#include "host/info/info_texts.h"
#include "host/info/main_page.h"
#include "host/plugins/reporting.h"

namespace kvl::info {

namespace {

struct TextPage {
  const char* templateName;
  const char* title;
  int textId;
};

// The pages in their order; the main page has no text of its own here.
constexpr TextPage kPages[] = {
    {"InfoMainPage", "KVL", IDT_INFO_MAIN},       {"InfoCreditsPage", "Credits", IDT_INFO_CREDITS},
    {"InfoHelpPage", "Help", IDT_INFO_HELP},      {"InfoTipsPage", "Tips", IDT_INFO_TIPS},
    {"InfoOptionsPage", "Options", IDT_INFO_OPTIONS}, {"InfoProjectPage", "Project", IDT_INFO_PROJECT},
};
// Index of the "Tips" entry in kPages; ShowText compares page indexes against it.
constexpr int kTipsPage = 3;

// Reads back the index TextPageProc stored at WM_INITDIALOG.
int IndexOf(HWND page) { return static_cast<int>(GetWindowLongPtrA(page, DWLP_USER)); }

// Closing with OK or Cancel: the page in front becomes the start page.
void RememberIfInFront(HWND page) {
  if (PropSheet_GetCurrentPageHwnd(GetParent(page)) == page) InfoStartPage() = IndexOf(page);
}

void ShowText(HWND page, int index) {
  HWND edit = GetDlgItem(page, IDC_INFO_TEXT);
  if (index == kTipsPage) {
    // One tab stop at a quarter of the width: key, tab, action.
    RECT client{};
    GetClientRect(edit, &client);
    int quarter = client.right / 4;
    int baseX = LOWORD(GetDialogBaseUnits());
    // EM_SETTABSTOPS takes dialog units, and one unit is a quarter of the base width. A 400-pixel
    // client gives quarter 100, and with baseX 8 the stop is MulDiv(100, 4, 8) = 50 units. A zero
    // baseX gives 0.
    int tabStop = baseX > 0 ? MulDiv(quarter, 4, baseX) : 0;
    SendMessageA(edit, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
  }
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(page, GWLP_HINSTANCE));
  SetWindowTextA(edit, LoadInfoText(instance, kPages[index].textId).c_str());
}

INT_PTR CALLBACK TextPageProc(HWND page, UINT message, WPARAM, LPARAM lParam) try {
  try {
    if (message == WM_INITDIALOG) {
      // lParam is this page's PROPSHEETPAGEA, whose own lParam carries the index set in
      // ShowInfoDialog.
      int index = static_cast<int>(reinterpret_cast<PROPSHEETPAGEA*>(lParam)->lParam);
      SetWindowLongPtrA(page, DWLP_USER, index);
      ShowText(page, index);
      return TRUE;
    }
    if (message == WM_NOTIFY) {
      UINT code = reinterpret_cast<NMHDR*>(lParam)->code;
      if (code == PSN_APPLY || code == PSN_RESET) RememberIfInFront(page);
    }
    return FALSE;
  } catch (...) {
    return FALSE;
  }
} catch (...) {
  kvl::host::ReportCurrentException();
  return TRUE;
}

}  // namespace

int& InfoStartPage() {
  static int startPage = 0;
  return startPage;
}

std::string LoadInfoText(HINSTANCE instance, int id) {
  HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(id), "TEXT");
  HGLOBAL loaded = found != nullptr ? LoadResource(instance, found) : nullptr;
  const char* bytes = loaded != nullptr ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  // A missing resource, a failed load or a failed lock all end in the fallback text.
  if (bytes == nullptr) return "No info available.";
  // The view is bounded by the resource's size; EditControlText also stops early at a zero byte.
  return EditControlText(std::string_view(bytes, SizeofResource(instance, found)));
}

INT_PTR ShowInfoDialog(HINSTANCE instance, HWND owner) {
  PROPSHEETPAGEA pages[std::size(kPages)] = {};
  for (size_t i = 0; i < std::size(kPages); ++i) {
    PROPSHEETPAGEA& p = pages[i];
    p.dwSize = sizeof(p);
    p.dwFlags = PSP_USETITLE;
    p.hInstance = instance;
    p.pszTemplate = kPages[i].templateName;
    p.pszTitle = kPages[i].title;
    p.pfnDlgProc = i == 0 ? MainPageProc : TextPageProc;
    p.lParam = static_cast<LPARAM>(i);
  }
  int& start = InfoStartPage();
  // A start outside the pages, e.g. 6 or -1, falls back to the main page.
  if (start < 0 || start >= static_cast<int>(std::size(pages))) start = 0;
  PROPSHEETHEADERA header{};
  header.dwSize = sizeof(header);
  // PSH_NOAPPLYNOW leaves the sheet without an Apply button.
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_NOCONTEXTHELP;
  header.hwndParent = owner;
  header.hInstance = instance;
  header.pszCaption = "OWZ Kavrel Info";
  header.nPages = static_cast<UINT>(std::size(pages));
  header.nStartPage = static_cast<UINT>(start);
  header.ppsp = pages;
  return PropertySheetA(&header);
}

}  // namespace kvl::info
