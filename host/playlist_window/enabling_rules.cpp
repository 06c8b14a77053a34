/*
 * Answers the enabling questions by linear search of the two command tables; a command in neither
 * table is always enabled.
 */
#include "host/playlist_window/enabling_rules.h"

#include <algorithm>

namespace kvl::playlist_window {

namespace {

template <size_t N>
bool Contains(const std::array<int, N>& commands, int command) {
  return std::find(commands.begin(), commands.end(), command) != commands.end();
}

}  // namespace

bool RuleGoverns(int command) {
  return Contains(kOneRowCommands, command) || Contains(kAnyRowCommands, command);
}

bool EnabledFor(int command, size_t selected) {
  // The one-row table is checked first, so it decides for a command listed in both.
  if (Contains(kOneRowCommands, command)) return selected == 1;
  if (Contains(kAnyRowCommands, command)) return selected >= 1;
  return true;
}

}  // namespace kvl::playlist_window
