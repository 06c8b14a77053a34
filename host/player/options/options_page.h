// One page of the options sheet: copies the settings into its controls when
// it is created, marks the sheet changed when a control changes, checks and
// applies its controls on OK or Apply, and remembers itself as the sheet's
// start page when it is in front at Apply or Cancel.
#pragma once

#include <windows.h>
#include <prsht.h>

#include <string>

#include "host/app/program.h"

namespace kvl::player::options {

class OptionsPage {
 public:
  OptionsPage(app::Program& program, int index) : program_(program), index_(index) {}
  virtual ~OptionsPage() = default;
  OptionsPage(const OptionsPage&) = delete;
  OptionsPage& operator=(const OptionsPage&) = delete;

  // The page record for the sheet: `templateName` and `title` must outlive it.
  PROPSHEETPAGEA Record(HINSTANCE instance, const char* templateName, const char* title);

 protected:
  virtual void Init() = 0;
  // A control's notification; the sheet is marked changed afterwards when
  // the notification is a change.
  virtual void Command(int /*id*/, int /*code*/) {}
  // False for controls that open dialogs rather than change a setting.
  virtual bool ChangesSetting(int /*id*/) const { return true; }
  virtual void Scroll(HWND /*slider*/) {}
  // False (after telling the user why) keeps the sheet open on this page.
  virtual bool Validate() { return true; }
  virtual void Apply() = 0;
  virtual void ListDoubleClick(int /*id*/) {}

  HWND Item(int id) const { return GetDlgItem(page_, id); }
  bool Checked(int id) const { return IsDlgButtonChecked(page_, id) == BST_CHECKED; }
  void Check(int id, bool on) { CheckDlgButton(page_, id, on ? BST_CHECKED : BST_UNCHECKED); }
  void Enable(int id, bool on) { EnableWindow(Item(id), on ? TRUE : FALSE); }
  std::string Text(int id) const;
  void SetText(int id, const std::string& text) { SetDlgItemTextA(page_, id, text.c_str()); }
  // The first checked radio of `ids`, or 0.
  int CheckedRadio(std::initializer_list<int> ids) const;
  void MarkChanged();

  app::Program& program_;
  HWND page_ = nullptr;

 private:
  static INT_PTR CALLBACK Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR Notify(const NMHDR& header);
  bool InFront() const;

  int index_;
  bool initialising_ = false;
};

// The index of the page the sheet opens on (0 at program start).
int& OptionsStartPage();

}  // namespace kvl::player::options
