// The questions the host core asks the user: a box with Yes, No and
// Cancel, caption "Kavrel", owned by the focus window. Where there are no
// windows nobody is asked and the answer is No.
#pragma once

#include <string>

namespace kvl::ui {

enum class Answer { kYes, kNo, kCancel };

Answer AskYesNoCancel(const std::string& text);

}  // namespace kvl::ui
