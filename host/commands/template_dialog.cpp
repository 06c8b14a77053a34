/*
 * Runs the modal file-name template dialog. It loads a SaveTemplate into three radio groups with
 * edits (directory, title, extension) and, when converting, a wave-format combo. A preview line is
 * kept current as the user changes them, and the choices are written back into the working
 * template only on OK. The request reaches WM_INITDIALOG through DialogBoxParam and is kept in
 * DWLP_USER for later messages. The radio buttons decide what each edit holds and whether it is
 * enabled; the reading functions turn the checked buttons back into template strings, and Defaults
 * reloads from the request's default template.
 */
#include "host/commands/template_dialog.h"

#include "host/commands/file_dialogs.h"
#include "host/commands/saving_resources.h"
#include "host/plugins/text_fields.h"
#include "host/saving/template_name.h"
#include "host/saving/wave_format_list.h"
#include "plugins/common/dialogs.h"
#include "host/plugins/reporting.h"

namespace kvl::commands {
namespace {

// A relative path: save_files runs the save with the program's directory current, so this names
// that directory.
constexpr const char* kCurrentDirectory = ".\\";
// Store cuts each string to capacity minus one; the title and directory edits are limited to 259
// characters and the extension edit to 18.
constexpr int kTitleCapacity = 260;
constexpr int kExtensionCapacity = 20;

// Text longer than MAX_PATH-1 characters comes back cut.
std::string ItemText(HWND dialog, int id) {
  char text[MAX_PATH] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void Enable(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }

bool SameText(const std::string& a, const char* b) { return lstrcmpiA(a.c_str(), b) == 0; }

// Reading the groups, as OK stores them.
std::string DirectoryOf(HWND dialog) {
  // The ".\\Saved\\" fallback is reached only when neither directory button is checked.
  if (Checked(dialog, IDC_TEMPLATE_DIR_CURRENT)) return kCurrentDirectory;
  // The custom directory goes through WithTrailingBackslash because the preview and the template
  // join it straight to the title.
  if (Checked(dialog, IDC_TEMPLATE_DIR_CUSTOM)) return host::WithTrailingBackslash(ItemText(dialog, IDC_TEMPLATE_DIR_EDIT));
  return ".\\Saved\\";
}

std::string TitleOf(HWND dialog) {
  // Resource wins over Custom when both read as checked; with neither, the audio title tag is
  // used.
  if (Checked(dialog, IDC_TEMPLATE_TITLE_RESOURCE)) return saving::kResourceTitleTag;
  if (Checked(dialog, IDC_TEMPLATE_TITLE_CUSTOM)) return ItemText(dialog, IDC_TEMPLATE_TITLE_EDIT);
  return saving::kAudioTitleTag;
}

std::string ExtensionOf(HWND dialog) {
  // Any state but Custom checked gives the default extension tag; custom text goes through
  // TemplateExtension first.
  if (!Checked(dialog, IDC_TEMPLATE_EXT_CUSTOM)) return saving::kDefaultExtensionTag;
  return saving::TemplateExtension(ItemText(dialog, IDC_TEMPLATE_EXT_EDIT));
}

void ShowPreview(HWND dialog) {
  // Built from the same readers that Store uses, so the preview shows what OK would keep, short of
  // truncation.
  std::string preview = TemplatePreview(DirectoryOf(dialog), TitleOf(dialog), ExtensionOf(dialog));
  SetDlgItemTextA(dialog, IDC_TEMPLATE_CURRENT, preview.c_str());
}

// CheckRadioButton unchecks every button whose id lies between first and last, so each group's ids
// have to be consecutive.
void CheckOne(HWND dialog, int first, int last, int chosen) { CheckRadioButton(dialog, first, last, chosen); }

// The radio buttons' effects on their edits.
void SelectDirectory(HWND dialog, bool custom) {
  CheckOne(dialog, IDC_TEMPLATE_DIR_CURRENT, IDC_TEMPLATE_DIR_CUSTOM,
           custom ? IDC_TEMPLATE_DIR_CUSTOM : IDC_TEMPLATE_DIR_CURRENT);
  Enable(dialog, IDC_TEMPLATE_DIR_EDIT, custom);
  Enable(dialog, IDC_TEMPLATE_DIR_BROWSE, custom);
  // Leaving Custom writes ".\\" into the now disabled edit, so switching back to Custom starts
  // from the current directory.
  if (!custom) SetDlgItemTextA(dialog, IDC_TEMPLATE_DIR_EDIT, kCurrentDirectory);
}

void SelectTitle(HWND dialog, int button) {
  CheckOne(dialog, IDC_TEMPLATE_TITLE_AUDIO, IDC_TEMPLATE_TITLE_CUSTOM, button);
  Enable(dialog, IDC_TEMPLATE_TITLE_EDIT, button == IDC_TEMPLATE_TITLE_CUSTOM);
  // The fixed choices put their tag into the disabled edit so it shows what will be stored.
  if (button == IDC_TEMPLATE_TITLE_AUDIO) SetDlgItemTextA(dialog, IDC_TEMPLATE_TITLE_EDIT, saving::kAudioTitleTag);
  if (button == IDC_TEMPLATE_TITLE_RESOURCE) SetDlgItemTextA(dialog, IDC_TEMPLATE_TITLE_EDIT, saving::kResourceTitleTag);
  if (button == IDC_TEMPLATE_TITLE_CUSTOM) {
    std::string text = ItemText(dialog, IDC_TEMPLATE_TITLE_EDIT);
    // Switching to Custom clears a leftover tag but keeps text the user typed.
    if (text == saving::kAudioTitleTag || text == saving::kResourceTitleTag) {
      SetDlgItemTextA(dialog, IDC_TEMPLATE_TITLE_EDIT, "");
    }
  }
}

void SelectExtension(HWND dialog, bool custom) {
  CheckOne(dialog, IDC_TEMPLATE_EXT_DEFAULT, IDC_TEMPLATE_EXT_CUSTOM,
           custom ? IDC_TEMPLATE_EXT_CUSTOM : IDC_TEMPLATE_EXT_DEFAULT);
  Enable(dialog, IDC_TEMPLATE_EXT_EDIT, custom);
  if (!custom) SetDlgItemTextA(dialog, IDC_TEMPLATE_EXT_EDIT, saving::kDefaultExtensionTag);
  // As for the title: a leftover default tag is cleared, typed text is kept.
  if (custom && ItemText(dialog, IDC_TEMPLATE_EXT_EDIT) == saving::kDefaultExtensionTag) {
    SetDlgItemTextA(dialog, IDC_TEMPLATE_EXT_EDIT, "");
  }
}

// With lParam TRUE, WM_NEXTDLGCTL takes wParam as the control's handle and moves focus the dialog
// way, which also updates the default push button.
void Focus(HWND dialog, int id) { SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, id)), TRUE); }

void Load(HWND dialog, const player::SaveTemplate& values, bool converting) {
  // The directory compare ignores case; the title and extension compares are exact.
  bool customDir = !SameText(values.dir, kCurrentDirectory);
  // Custom text goes into the edit before the Select call, because for a fixed choice that call
  // overwrites the edit.
  if (customDir) SetDlgItemTextA(dialog, IDC_TEMPLATE_DIR_EDIT, values.dir.c_str());
  SelectDirectory(dialog, customDir);
  int title = values.fileTitle == saving::kAudioTitleTag      ? IDC_TEMPLATE_TITLE_AUDIO
              : values.fileTitle == saving::kResourceTitleTag ? IDC_TEMPLATE_TITLE_RESOURCE
                                                              : IDC_TEMPLATE_TITLE_CUSTOM;
  // The title counts as Custom only when it is neither tag, so SelectTitle's clearing of tag text
  // never erases it.
  if (title == IDC_TEMPLATE_TITLE_CUSTOM) SetDlgItemTextA(dialog, IDC_TEMPLATE_TITLE_EDIT, values.fileTitle.c_str());
  SelectTitle(dialog, title);
  bool customExt = values.fileExt != saving::kDefaultExtensionTag;
  if (customExt) SetDlgItemTextA(dialog, IDC_TEMPLATE_EXT_EDIT, values.fileExt.c_str());
  SelectExtension(dialog, customExt);
  // The combo is filled only when converting; when saving it stays empty and disabled.
  if (converting) saving::FillWaveFormatCombo(GetDlgItem(dialog, IDC_WAVE_FORMAT), values.waveTag);
  ShowPreview(dialog);
}

void Store(HWND dialog, TemplateDialogRequest& request) {
  player::SaveTemplate& working = *request.working;
  // A 300-character directory keeps its first 259 characters.
  working.dir = DirectoryOf(dialog).substr(0, kTitleCapacity - 1);
  working.fileTitle = TitleOf(dialog).substr(0, kTitleCapacity - 1);
  working.fileExt = ExtensionOf(dialog).substr(0, kExtensionCapacity - 1);
  // When saving, waveTag is left as it was.
  if (request.converting) working.waveTag = saving::SelectedWaveFormatTag(GetDlgItem(dialog, IDC_WAVE_FORMAT));
}

void Browse(HWND dialog, const TemplateDialogRequest& request) {
  // A cancelled folder choice leaves the edit unchanged.
  auto folder = ChooseFolder(dialog, "Select directory for template:", request.programDir);
  if (folder) SetDlgItemTextA(dialog, IDC_TEMPLATE_DIR_EDIT, host::WithTrailingBackslash(*folder).c_str());
}

bool OnCommand(HWND dialog, TemplateDialogRequest& request, int id, int code) {
  switch (id) {
    case IDOK:
      // Store runs before EndDialog, so every OK writes the working template; Cancel leaves it
      // untouched.
      Store(dialog, request);
      EndDialog(dialog, IDOK);
      return true;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return true;
    case IDC_TEMPLATE_DEFAULTS:
      // Load ends with ShowPreview itself, so this case returns without falling through to it.
      Load(dialog, request.defaults, request.converting);
      return true;
    case IDC_TEMPLATE_DIR_BROWSE:
      // The new edit text comes back as EN_CHANGE, and the edit case below refreshes the preview.
      Browse(dialog, request);
      return true;
    case IDC_TEMPLATE_DIR_CURRENT:
    case IDC_TEMPLATE_DIR_CUSTOM:
      SelectDirectory(dialog, id == IDC_TEMPLATE_DIR_CUSTOM);
      if (id == IDC_TEMPLATE_DIR_CUSTOM) Focus(dialog, IDC_TEMPLATE_DIR_EDIT);
      break;
    case IDC_TEMPLATE_TITLE_AUDIO:
    case IDC_TEMPLATE_TITLE_RESOURCE:
    case IDC_TEMPLATE_TITLE_CUSTOM:
      SelectTitle(dialog, id);
      if (id == IDC_TEMPLATE_TITLE_CUSTOM) Focus(dialog, IDC_TEMPLATE_TITLE_EDIT);
      break;
    case IDC_TEMPLATE_EXT_DEFAULT:
    case IDC_TEMPLATE_EXT_CUSTOM:
      SelectExtension(dialog, id == IDC_TEMPLATE_EXT_CUSTOM);
      if (id == IDC_TEMPLATE_EXT_CUSTOM) Focus(dialog, IDC_TEMPLATE_EXT_EDIT);
      break;
    case IDC_TEMPLATE_DIR_EDIT:
    case IDC_TEMPLATE_TITLE_EDIT:
    case IDC_TEMPLATE_EXT_EDIT:
      // Only text changes refresh the preview; other notifications of the edits are left
      // unhandled.
      if (code != EN_CHANGE) return false;
      break;
    default:
      // Unknown ids return FALSE so the dialog manager handles them.
      return false;
  }
  ShowPreview(dialog);
  return true;
}

// Exceptions are kept from leaving the callback into the system's dialog code: one thrown by a
// handler cancels the dialog, and the outer block reports anything that still escapes.
INT_PTR CALLBACK TemplateDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) try {
  try {
    if (message == WM_INITDIALOG) {
      // The request pointer is kept in the dialog's user slot so later messages can find it.
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      auto& request = *reinterpret_cast<TemplateDialogRequest*>(lParam);
      common::CenterDialog(dialog);
      SetWindowTextA(dialog, request.converting ? "File Name Template For MultiConverting"
                                                : "File Name Template For MultiSaving");
      // The wave-format group and combo are usable only when converting.
      Enable(dialog, IDC_TEMPLATE_WAVE_GROUP, request.converting);
      Enable(dialog, IDC_WAVE_FORMAT, request.converting);
      SendDlgItemMessageA(dialog, IDC_TEMPLATE_TITLE_EDIT, EM_LIMITTEXT, kTitleCapacity - 1, 0);
      SendDlgItemMessageA(dialog, IDC_TEMPLATE_DIR_EDIT, EM_LIMITTEXT, kTitleCapacity - 1, 0);
      SendDlgItemMessageA(dialog, IDC_TEMPLATE_EXT_EDIT, EM_LIMITTEXT, kExtensionCapacity - 2, 0);
      Load(dialog, *request.working, request.converting);
      return TRUE;
    }
    // Before WM_INITDIALOG the slot is still zero, so any earlier WM_COMMAND is left to the
    // default handling.
    auto* request = reinterpret_cast<TemplateDialogRequest*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (message == WM_COMMAND && request != nullptr) {
      return OnCommand(dialog, *request, LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
    }
    // Closing from the title bar counts as Cancel.
    if (message == WM_CLOSE) return EndDialog(dialog, IDCANCEL), TRUE;
  } catch (...) {
    EndDialog(dialog, IDCANCEL);
  }
  return FALSE;
} catch (...) {
  kvl::host::ReportCurrentException();
  return TRUE;
}

}  // namespace

std::string TemplatePreview(const std::string& dir, const std::string& title, const std::string& ext) {
  // ".\\", "song" and ".wav" give ".\\song0000.wav"; with the audio title tag as title no "0000"
  // is put in.
  return dir + title + (title == saving::kAudioTitleTag ? "" : "0000") + ext;
}

bool ShowTemplateDialog(HWND owner, TemplateDialogRequest& request) {
  // DialogBoxParamA returns -1 when the dialog cannot be created; that and IDCANCEL both give
  // false.
  return DialogBoxParamA(request.resources, "FileNameTemplateDialog", owner, TemplateDialogProc,
                         reinterpret_cast<LPARAM>(&request)) == IDOK;
}

}  // namespace kvl::commands
