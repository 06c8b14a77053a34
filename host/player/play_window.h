// KVL's main window: the modeless dialog "PlayDialog" with the position
// slider and its marks, the toolbar, the title field and the status bar.
// It runs the start-up and shutdown sequences and receives the playback
// thread's messages.
#pragma once

#include <windows.h>

#include <string>

#include "host/player/player_engine.h"
#include "host/player/program_settings_io.h"
#include "host/playlist/playlist.h"
#include "host/plugins/plugin_manager.h"

namespace kvl::player {

// Everything the program keeps for its whole run.
struct Program {
  HINSTANCE instance = nullptr;
  host::ProgramLocation location;
  AllSettings settings;
  WindowSettings window;
  host::PluginManager plugins;
  playlist::Playlist playlist;
  PlayerEngine engine;
  HMENU menu = nullptr;  // menu resource 100
  HWND playWindow = nullptr;
  HWND playlistWindow = nullptr;
  bool quitAtIdle = false;  // KVL_QUIT_AT_IDLE=1: end as soon as start-up is done
};

Program& TheProgram();

// Creates the play window (its initialisation runs the start-up sequence).
HWND CreatePlayWindow(Program& program, HWND owner);

}  // namespace kvl::player
