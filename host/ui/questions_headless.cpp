/*
 * Nobody is asked; every question is answered No.
 */
#include "host/ui/questions.h"

namespace kvl::ui {

Answer AskYesNoCancel(const std::string&) { return Answer::kNo; }

}  // namespace kvl::ui
