// Gives the play window the playlist commands: the dialogs behind its
// menu items and the per-file actions of dropped files and of the last
// playlist at start-up.
#pragma once

#include "host/app/program.h"

namespace kvl::app {

void InstallProgramActions(Program& program);

}  // namespace kvl::app
