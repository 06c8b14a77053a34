// The whole program's record: what KVL keeps for its run (settings,
// plug-ins, playlist, player engine, windows) and the action table through
// which windows reach the work other windows and long operations do.
// Windows include this header to reach the program.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "host/player/file_batches.h"
#include "host/player/player_engine.h"
#include "host/player/program_settings_io.h"
#include "host/playlist/playlist.h"
#include "host/playlist_file/relative_names.h"
#include "host/plugins/plugin_manager.h"

namespace kvl::app {

// What other windows and long operations do for the play window. An unset
// entry is work that is not available: its command does nothing, except
// that an options or information dialog that cannot be opened is reported.
struct ProgramActions {
  std::function<void(HWND owner)> addFiles;    // "&Add File(s)..." (open dialog, then add)
  std::function<void(HWND owner)> scanFiles;   // "&Scan File(s)..."
  std::function<void(HWND owner)> loadLists;   // "&Load List(s)..."
  std::function<void()> togglePlaylistWindow;  // close it, or open the PlaylistType form
  // Modeless dialogs; null when they cannot be created.
  std::function<HWND(HWND owner)> openOptions;
  std::function<HWND(HWND owner)> openInfo;
  // One file each (drops, the last playlist): items added, found or loaded.
  player::FileAction addFile;
  player::FileAction scanFile;
  player::FileAction loadList;
  // The information box after a scanning drop (caption "Kavrel").
  std::function<void(HWND owner, const std::string& text)> inform;
  // The save dialog when the user answers Yes on leaving or on clearing the
  // list; false when nothing was saved, cancelled or failed (the program
  // then goes on, the list is kept).
  std::function<bool(HWND owner)> savePlaylist;
  // The playlist window's "Add Director&y...", "Scan Directory..." and
  // "&Save List..." with their dialogs.
  std::function<void(HWND owner)> addDirectory;
  std::function<void(HWND owner)> scanDirectory;
  std::function<void(HWND owner)> saveListAs;
  // The playlist window's "Sa&ve File(s)..." and "C&onvert File(s)..." for
  // its selected nodes (top to bottom); unset: not available in this build.
  std::function<void(HWND owner, const std::vector<PlaylistNode*>& nodes)> saveNodes;
  std::function<void(HWND owner, const std::vector<PlaylistNode*>& nodes)> convertNodes;
  // The playlist window's hooks: the play state changed; the engine moved
  // to another node.
  std::function<void(player::PlayState state)> playStateChanged;
  std::function<void(PlaylistNode* node)> followCurrent;
};

// Everything the program keeps for its whole run.
struct Program {
  HINSTANCE instance = nullptr;
  host::ProgramLocation location;
  player::AllSettings settings;
  player::WindowSettings window;
  host::PluginManager plugins;
  playlist::Playlist playlist;
  // The names loaded playlist files gave relative to their folders: saving
  // the playlist into such a folder writes them as they were given.
  zpl::RelativeNames relativeNames;
  player::PlayerEngine engine;
  ProgramActions actions;
  HMENU menu = nullptr;  // menu resource 100
  HWND playWindow = nullptr;
  HWND playlistWindow = nullptr;
  bool editingTitle = false;  // a playlist title is edited in place: no accelerators
  // A save or convert run holds nodes of the list: until it ends nothing may
  // change the list, start another long operation or close the program.
  bool listBusy = false;
  // Only the test build (KVL_test.exe) sets these from its command line.
  bool quitAtIdle = false;     // end as soon as start-up is done
  std::string idlePicture;     // with quitAtIdle: a picture of the idle window
  std::string idleReport;      // with quitAtIdle: the loaded playlist described in a text file
};

Program& TheProgram();

}  // namespace kvl::app
