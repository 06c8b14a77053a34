// The playlist window: the playlist as an eight-column report list with
// every command that edits it, in the style the PlaylistType setting names
// ("window": the resizable "OWZ Playlist" window with menu bar and
// toolbar; "dialog": the fixed "PLAYLISTDIALOG" with push buttons). At
// most one exists, owned by the play window.
#pragma once

#include <windows.h>

#include <functional>

#include "host/app/program.h"

namespace kvl::playlist_window {

inline constexpr char kWindowClass[] = "OWZ Playlist";

// Registers the window class (the extended registration, else the plain
// one); false when neither worked.
bool RegisterPlaylistClass(HINSTANCE instance);

// Gives the program's actions the playlist window: the toggle of the play
// window's "&Playlist Window" command, the player's play-state and
// follow-current hooks, and the directory and save-list dialogs the window
// opens. Registers the window class.
void InstallPlaylistWindow(app::Program& program);

// Closes the window when it exists, otherwise opens it in the style of
// PlaylistType.
void TogglePlaylistWindow(app::Program& program);

// How the window shows a popup menu and learns the chosen command (0 for
// none): TrackPopupMenu unless replaced (tests record the popups).
using PopupTracker = std::function<int(HMENU popup, POINT screen, HWND owner)>;
void SetPopupTracker(PopupTracker tracker);

}  // namespace kvl::playlist_window
