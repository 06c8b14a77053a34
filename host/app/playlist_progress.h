// Shows the playlist's long edits in the program's windows: clearing in a
// "Playlist clearing" progress window, each step of a sort in a "Sorting
// list" wait window, owned by the playlist window while it is open, else
// by the play window.
#pragma once

#include "host/app/program.h"
#include "host/playlist/playlist.h"

namespace kvl::app {

// Sets the clearing and sorting hooks of `hooks`.
void AddPlaylistProgress(Program& program, playlist::PlayerHooks& hooks);

}  // namespace kvl::app
