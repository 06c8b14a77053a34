/*
 * Runs a modal dialog whose check boxes mirror a list of options. ShowConfigDialog passes a
 * ConfigCall from its own stack, which stays valid because DialogBoxParamA returns only after
 * EndDialog. The procedure keeps its address in DWLP_USER at WM_INITDIALOG and reads it back for
 * each command. OK writes the boxes back to the values and returns 1; Cancel, closing or an
 * exception return 0.
 */
#include "plugins/audio/frame/config_dialog.h"

#include "plugins/resource/frame/dialogs.h"

namespace kvl::audio {

namespace {

struct ConfigCall {
  OptionsView options;
  int defaultsButton;
};

void SetBoxes(HWND dialog, const OptionsView& options, bool defaults) {
  for (size_t i = 0; i < options.specs.size(); ++i) {
    // With `defaults`, each box takes the spec's default_on instead of its value, and the values
    // stay untouched until OK.
    bool on = defaults ? options.specs[i].default_on : options.values[i];
    CheckDlgButton(dialog, options.specs[i].check_box, on ? BST_CHECKED : BST_UNCHECKED);
  }
}

void StoreBoxes(HWND dialog, const OptionsView& options) {
  for (size_t i = 0; i < options.specs.size(); ++i) {
    options.values[i] = IsDlgButtonChecked(dialog, options.specs[i].check_box) == BST_CHECKED;
  }
}

// No C++ exception may leave the dialog procedure: one that meets it
// closes the dialog as Cancel does.
INT_PTR CALLBACK ConfigProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) try {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      frame::CenterDialog(dialog);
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
      } else if (command != 0 && command == call->defaultsButton) {
        SetBoxes(dialog, call->options, true);
      } else {
        // Returning FALSE leaves any other command to the dialog manager.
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

int ShowConfigDialog(HINSTANCE instance, HWND owner, OptionsView options, int defaultsButton) {
  ConfigCall call{options, defaultsButton};
  return static_cast<int>(
      DialogBoxParamA(instance, "Config", owner, ConfigProc, reinterpret_cast<LPARAM>(&call)));
}

}  // namespace kvl::audio
