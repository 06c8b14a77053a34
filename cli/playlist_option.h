// --save-playlist OUT.zpl: the items a command found, written as a
// playlist file with the program's [Playlist] settings.
#pragma once

#include <string>

#include "cli/arg_parser.h"
#include "cli/cli_host.h"

namespace kvlcli {

inline constexpr const char* kSavePlaylistOption = "--save-playlist";

// Saves when the option was given; false (the reason on standard error)
// when the file could not be written.
bool SavePlaylistIfAsked(const ParsedArgs& parsed, const ItemList& items, const std::string& iniPath);

}  // namespace kvlcli
