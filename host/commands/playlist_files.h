// Loading playlist files into the playlist and saving it, with their
// dialogs. The playlist's file name and changed flag follow what happened:
// only a complete save names the playlist and clears the flag.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "host/commands/command_context.h"

namespace kvl::commands {

// Appends the nodes of one playlist file under the progress window that is
// open; returns the number appended. A file loaded whole into an empty,
// unnamed playlist names it and leaves it unchanged; loading into a named
// playlist marks it changed.
DWORD LoadPlaylist(const CommandContext& context, const std::string& path);

// One file under "Playlist loading"; several under "Playlist loading" with
// the top line "Loaded playlists".
DWORD LoadPlaylists(const CommandContext& context, HWND owner, const std::vector<std::string>& paths);

// Writes every node to `path` under "Playlist saving". True when the file
// holds the whole playlist: then the playlist takes that name and is no
// longer changed. After a cancel or failure (reported to the user) name
// and changed flag stay as they were.
bool SavePlaylistAs(const CommandContext& context, HWND owner, const std::string& path);

// "Select playlist(s) to load" and "Save playlist" (the latter only when
// the playlist has nodes); the save dialog returns whether it saved.
void LoadPlaylistDialog(const CommandContext& context, HWND owner);
bool SavePlaylistDialog(const CommandContext& context, HWND owner);

}  // namespace kvl::commands
