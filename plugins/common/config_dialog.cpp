/*
 * Runs the modal Config dialog over a view of a plug-in's options. ShowConfigDialog passes a
 * ConfigCall as the init parameter, and the procedure keeps it in DWLP_USER so that later commands
 * can find it. On init the controls show the current values, Defaults refills them from each
 * spec's default, and OK reads every control back into the values. ShowValue and ReadValue
 * translate one option each way according to its kind.
 */
#include "plugins/common/config_dialog.h"

#include <string>

#include "plugin/kvl_ini_rules.h"
#include "plugins/common/dialogs.h"

namespace kvl::common {

namespace {

// Lives on ShowConfigDialog's stack; this works because DialogBoxParamA does not return until the
// dialog has ended.
struct ConfigCall {
  OptionsView options;
  int defaults_button;
};

void ShowValue(HWND dialog, const OptionSpec& form, long value) {
  switch (form.kind) {
    case OptionKind::kSwitch:
      // Any nonzero value shows as checked.
      CheckDlgButton(dialog, form.check_box, value != 0 ? BST_CHECKED : BST_UNCHECKED);
      break;
    case OptionKind::kChoice:
      for (size_t c = 0; c < form.choices.size(); ++c) {
        // Radio buttons are matched by index; a value outside the choices leaves all of them
        // unchecked.
        CheckDlgButton(dialog, form.choices[c].radio_button, long(c) == value ? BST_CHECKED : BST_UNCHECKED);
      }
      break;
    case OptionKind::kNumber:
      // Number options use the check_box field as the id of their edit box.
      SetDlgItemTextA(dialog, form.check_box, std::to_string(value).c_str());
      break;
  }
}

// The value the controls show; `current` when an edit box holds no number
// in the option's range.
long ReadValue(HWND dialog, const OptionSpec& form, long current) {
  switch (form.kind) {
    case OptionKind::kSwitch:
      return IsDlgButtonChecked(dialog, form.check_box) == BST_CHECKED ? 1 : 0;
    case OptionKind::kChoice:
      for (size_t c = 0; c < form.choices.size(); ++c) {
        if (IsDlgButtonChecked(dialog, form.choices[c].radio_button) == BST_CHECKED) return long(c);
      }
      return 0;  // none checked: the first
    case OptionKind::kNumber: {
      char text[40] = {};
      GetDlgItemTextA(dialog, form.check_box, text, sizeof text);
      std::optional<long> number = ParseInteger(text);
      // E.g. with range 1–10, "12" or "abc" keeps the current value.
      return number && *number >= form.minimum && *number <= form.maximum ? *number : current;
    }
  }
  return current;
}

void SetBoxes(HWND dialog, const OptionsView& options, bool defaults) {
  for (size_t i = 0; i < options.specs.size(); ++i) {
    // With `defaults` set, only the boxes change; the values stay as they are until OK stores
    // them.
    ShowValue(dialog, options.specs[i], defaults ? options.specs[i].Default() : options.values[i]);
  }
}

void StoreBoxes(HWND dialog, const OptionsView& options) {
  for (size_t i = 0; i < options.specs.size(); ++i) {
    // The old value is passed in so that an invalid number leaves it unchanged.
    options.values[i] = ReadValue(dialog, options.specs[i], options.values[i]);
  }
}

// No C++ exception may leave the dialog procedure: one that meets it
// closes the dialog as Cancel does.
INT_PTR CALLBACK ConfigProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) try {
  switch (message) {
    case WM_INITDIALOG: {
      // The pointer is stored before any WM_COMMAND can arrive, since those messages read it back
      // from here.
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      common::CenterDialog(dialog);
      SetBoxes(dialog, reinterpret_cast<const ConfigCall*>(lParam)->options, false);
      return TRUE;
    }
    case WM_COMMAND: {
      const auto* call = reinterpret_cast<const ConfigCall*>(GetWindowLongPtrA(dialog, DWLP_USER));
      int command = LOWORD(wParam);
      if (command == IDOK) {
        StoreBoxes(dialog, call->options);
        EndDialog(dialog, 1);
      } else if (command == IDCANCEL) {
        EndDialog(dialog, 0);
      } else if (command != 0 && command == call->defaults_button) {
        SetBoxes(dialog, call->options, true);
      } else {
        // Other commands return FALSE and so get the default dialog handling.
        return FALSE;
      }
      return TRUE;
    }
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
    default:
      return FALSE;
  }
} catch (...) {
  EndDialog(dialog, 0);
  return TRUE;
}

}  // namespace

int ShowConfigDialog(HINSTANCE instance, HWND owner, OptionsView options, int defaults_button) {
  ConfigCall call{options, defaults_button};
  return static_cast<int>(
      DialogBoxParamA(instance, "Config", owner, ConfigProc, reinterpret_cast<LPARAM>(&call)));
}

}  // namespace kvl::common
