// KVL's main window: the modeless dialog "PlayDialog" with the position
// slider and its marks, the toolbar, the title field and the status bar.
// It places and shows itself, runs the program's start-up and shutdown
// around its own life and receives the playback thread's messages.
#pragma once

#include <windows.h>

#include <functional>

#include "host/app/program.h"
#include "host/player/player_engine.h"

namespace kvl::player {

// What the play window lends the program's start-up: the window, its
// display and the playlist as the player engine sees them, and a line in
// its status bar for each step.
struct PlayWindowParts {
  HWND window = nullptr;
  PlayerView* view = nullptr;
  PlayerPlaylist* playlist = nullptr;
  std::function<void(const char* text)> showStep;
};

// The program's own start-up and shutdown: the play window runs the first
// once it shows (its initialisation) and the second as it is destroyed.
struct PlayWindowLifetime {
  std::function<void(const PlayWindowParts& parts)> startUp;
  std::function<void()> shutDown;
};

// The check marks of the main popup (menu 100's "Main Menu") as the
// program's settings and windows stand.
void CheckMainMenu(const app::Program& program, HMENU menu);

// Creates the play window; its initialisation runs the program's start-up.
HWND CreatePlayWindow(app::Program& program, HWND owner, PlayWindowLifetime lifetime);

}  // namespace kvl::player
