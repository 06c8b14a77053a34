/*
 * Shows information through the context's callback, or a message box when none is set, and keeps
 * the directory dialog's recurse choice in a function-local static.
 */
#include "host/commands/command_context.h"

namespace kvl::commands {

void Inform(const CommandContext& context, HWND owner, const std::string& text) {
  if (context.inform) {
    context.inform(owner, text);
  } else {
    MessageBoxA(owner, text.c_str(), "Kavrel", MB_OK | MB_ICONINFORMATION);
  }
}

bool& RecurseChoice() {
  static bool recurse = true;
  return recurse;
}

}  // namespace kvl::commands
