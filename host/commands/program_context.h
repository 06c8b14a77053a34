// The commands' context as the program stands now (settings may change
// while it runs).
#pragma once

#include "host/app/program.h"
#include "host/commands/command_context.h"

namespace kvl::commands {

CommandContext ProgramContext(app::Program& program);

}  // namespace kvl::commands
