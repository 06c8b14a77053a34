// The program's start-up and shutdown around the play window: settings,
// plug-ins, the playlist's hooks, the player engine and the last playlist
// at start-up; the engine, settings and plug-ins at shutdown.
#pragma once

#include "host/app/program.h"
#include "host/player/play_window.h"

namespace kvl::app {

// Runs once the play window shows, each step named in its status bar:
// reads the settings, loads the plug-ins, wires the playlist to the player
// and the program's windows, starts the player engine, then loads (and
// plays) the last playlist when the settings ask for it.
void StartProgram(Program& program, const player::PlayWindowParts& parts);

// Runs as the play window goes: stops the engine, writes the settings and
// unloads the plug-ins.
void EndProgram(Program& program);

// What CreatePlayWindow runs around the play window's life.
player::PlayWindowLifetime ProgramLifetime(Program& program);

}  // namespace kvl::app
