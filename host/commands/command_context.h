// What the playlist commands work on: the loaded plug-ins, the playlist,
// the settings they read and the box that tells the user a result. KVL
// fills it from its Program; tests build their own.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "host/playlist/playlist.h"
#include "host/playlist_file/playlist_file.h"
#include "host/plugins/plugin_manager.h"
#include "host/plugins/probe_rounds.h"

namespace kvl::commands {

// Shows an information text to the user; the default is a message box with
// the information icon, caption "Kavrel".
using MessageFunction = std::function<void(HWND owner, const std::string& text)>;

struct CommandContext {
  const host::PluginManager* plugins = nullptr;
  playlist::Playlist* playlist = nullptr;
  host::ProbeSettings probe;               // AllowMultiplePlugins
  zpl::PlaylistFileSettings playlistFiles;  // PutCD, TreatCD, CDDrive
  // Names that loaded playlist files gave relative to their folders, kept
  // for saving; null: none are kept (a saved list names every file whole).
  zpl::RelativeNames* relativeNames = nullptr;
  MessageFunction inform;                  // null: the message box
};

void Inform(const CommandContext& context, HWND owner, const std::string& text);

// The "Recurse subdirectories" choice of the last directory dialog, kept
// while the program runs.
bool& RecurseChoice();

}  // namespace kvl::commands
