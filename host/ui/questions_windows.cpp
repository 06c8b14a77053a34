/*
 * Asks questions through a standard Yes/No/Cancel message box.
 */
#include <windows.h>

#include "host/ui/questions.h"

namespace kvl::ui {

Answer AskYesNoCancel(const std::string& text) {
  // GetFocus may return null, in which case the box has no owner.
  switch (MessageBoxA(GetFocus(), text.c_str(), "Kavrel", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      return Answer::kYes;
    case IDNO:
      return Answer::kNo;
    // Any other result, including IDCANCEL from Esc or 0 on failure, counts as Cancel.
    default:
      return Answer::kCancel;
  }
}

}  // namespace kvl::ui
