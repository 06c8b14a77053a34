// Gives the play window the playlist commands: the dialogs behind its
// menu items and the per-file actions of dropped files and of the last
// playlist at start-up.
#pragma once

#include "host/commands/command_context.h"
#include "host/player/play_window.h"

namespace kvl::commands {

// The context as the program stands now (settings may change while it runs).
CommandContext ProgramContext(player::Program& program);

void InstallProgramActions(player::Program& program);

}  // namespace kvl::commands
