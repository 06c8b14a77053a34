// The texts the playlist shows. Platform-free.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kvl::playlist {

// "<name> has changed.\nWould you like to save it?" with the file-name
// part of the playlist's file, or "Playlist" when it is unnamed.
std::string SaveChangesQuestion(std::string_view fileName);

// First status line while clearing: "Clearing <file-name part>".
std::string ClearingLine(std::string_view fileName);

// "Playlist nodes remained: <n>".
std::string NodesRemainedLine(uint32_t remaining);

}  // namespace kvl::playlist
