// Which of the playlist window's commands are enabled for the number of
// selected rows. Platform-free.
#pragma once

#include <array>
#include <cstddef>

namespace kvl::playlist_window {

// Enabled only when exactly one row is selected: Play, Move Up, Move Down,
// Duplicate, File Info, File Title.
inline constexpr std::array<int, 6> kOneRowCommands = {1001, 1012, 1013, 1014, 1067, 1016};
// Enabled when at least one row is selected: Remove, Save File(s),
// Convert File(s), Select all, Invert selection, Sort List, Select...
inline constexpr std::array<int, 7> kAnyRowCommands = {1011, 1017, 1077, 1078, 1079, 1124, 1123};

// False for commands the rules do not govern.
bool RuleGoverns(int command);
// Whether a governed command is enabled with `selected` rows selected;
// true for every other command.
bool EnabledFor(int command, size_t selected);

}  // namespace kvl::playlist_window
