/*
 * Builds the command list by including cli/command_list.inc twice: first to declare each command
 * object, then to list them in one static vector.
 */
#include "cli/command.h"

namespace kvlcli {

#define KVLCLI_COMMAND(ident) extern const Command ident;
#include "cli/command_list.inc"
#undef KVLCLI_COMMAND

const std::vector<Command>& AllCommands() {
  static const std::vector<Command> commands = {
#define KVLCLI_COMMAND(ident) ident,
#include "cli/command_list.inc"
#undef KVLCLI_COMMAND
  };
  return commands;
}

}  // namespace kvlcli
