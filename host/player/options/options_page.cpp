/*
 * Base for the pages of the options sheet. Record gives the sheet a page record whose lParam
 * points at this object. On WM_INITDIALOG the static dialog procedure stores that pointer in the
 * page's DWLP_USER slot, so later messages reach Handle. Handle sends creation to Init, control
 * notifications to Command and slider moves to Scroll, and it marks the sheet changed on edits.
 * Sheet notifications go to Notify, which runs Validate before the page is left or applied and
 * then calls Apply. The page object must outlive the sheet, because the window holds only a raw
 * pointer to it.
 */
#include "host/player/options/options_page.h"
#include "host/plugins/reporting.h"

#include <commctrl.h>

namespace kvl::player::options {

namespace {

// Only clicks, edit changes and combo selection changes count as edits.
bool IsChange(int code) {
  return code == BN_CLICKED || code == EN_CHANGE || code == CBN_SELCHANGE;
}

}  // namespace

int& OptionsStartPage() {
  static int startPage = 0;
  return startPage;
}

PROPSHEETPAGEA OptionsPage::Record(HINSTANCE instance, const char* templateName, const char* title) {
  PROPSHEETPAGEA record{};
  record.dwSize = sizeof(record);
  record.dwFlags = PSP_USETITLE;
  record.hInstance = instance;
  record.pszTemplate = templateName;
  record.pszTitle = title;
  record.pfnDlgProc = Proc;
  // The sheet passes this record back with WM_INITDIALOG, and Proc reads this pointer from it
  // there.
  record.lParam = reinterpret_cast<LPARAM>(this);
  return record;
}

std::string OptionsPage::Text(int id) const {
  HWND item = Item(id);
  std::string text(static_cast<size_t>(GetWindowTextLengthA(item)) + 1, '\0');
  // Trimmed to the number of characters actually copied, which drops the terminator and any
  // shortfall if the text shrank meanwhile.
  text.resize(static_cast<size_t>(GetWindowTextA(item, text.data(), static_cast<int>(text.size()))));
  return text;
}

int OptionsPage::CheckedRadio(std::initializer_list<int> ids) const {
  for (int id : ids) {
    if (Checked(id)) return id;
  }
  return 0;
}

void OptionsPage::MarkChanged() {
  // Init's own control updates raise change notifications, and initialising_ keeps them from
  // enabling Apply.
  if (!initialising_) PropSheet_Changed(GetParent(page_), page_);
}

bool OptionsPage::InFront() const {
  return PropSheet_GetCurrentPageHwnd(GetParent(page_)) == page_;
}

INT_PTR CALLBACK OptionsPage::Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) try {
  try {
    // Messages that arrive before WM_INITDIALOG find no pointer and get FALSE.
    auto* self = reinterpret_cast<OptionsPage*>(GetWindowLongPtrA(page, DWLP_USER));
    if (message == WM_INITDIALOG) {
      self = reinterpret_cast<OptionsPage*>(reinterpret_cast<PROPSHEETPAGEA*>(lParam)->lParam);
      SetWindowLongPtrA(page, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
      self->page_ = page;
    }
    return self != nullptr ? self->Handle(message, wParam, lParam) : FALSE;
  } catch (...) {
    return FALSE;  // no exception leaves a dialog procedure
  }
} catch (...) {
  kvl::host::ReportCurrentException();
  return TRUE;
}

INT_PTR OptionsPage::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      initialising_ = true;
      Init();
      initialising_ = false;
      return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      int code = HIWORD(wParam);
      // A list double-click goes only to ListDoubleClick and never marks the sheet changed.
      if (code == LBN_DBLCLK) {
        ListDoubleClick(id);
        return TRUE;
      }
      Command(id, code);
      // Command runs before the change mark, so a page can react to the new value first.
      if (IsChange(code) && ChangesSetting(id)) MarkChanged();
      return TRUE;
    }
    case WM_HSCROLL:
      // A zero lParam comes from a window scroll bar rather than a slider control and is ignored.
      if (lParam != 0) {
        Scroll(reinterpret_cast<HWND>(lParam));
        MarkChanged();
      }
      return TRUE;
    case WM_NOTIFY:
      return Notify(*reinterpret_cast<const NMHDR*>(lParam));
    default:
      return FALSE;
  }
}

INT_PTR OptionsPage::Notify(const NMHDR& header) {
  switch (header.code) {
    case PSN_KILLACTIVE:
      // TRUE as the message result keeps the user on this page when validation fails.
      SetWindowLongPtrA(page_, DWLP_MSGRESULT, Validate() ? FALSE : TRUE);
      return TRUE;
    case PSN_APPLY:
      if (!Validate()) {
        // Invalid input on OK or Apply keeps the sheet open on this page, and nothing is applied.
        SetWindowLongPtrA(page_, DWLP_MSGRESULT, PSNRET_INVALID_NOCHANGEPAGE);
        return TRUE;
      }
      Apply();
      // Only the page in front records itself, so the sheet reopens where the user left it.
      if (InFront()) OptionsStartPage() = index_;
      PropSheet_UnChanged(GetParent(page_), page_);
      SetWindowLongPtrA(page_, DWLP_MSGRESULT, PSNRET_NOERROR);
      return TRUE;
    case PSN_RESET:
      if (InFront()) OptionsStartPage() = index_;
      // Cancel also clears the changed state, without applying.
      PropSheet_UnChanged(GetParent(page_), page_);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace kvl::player::options
