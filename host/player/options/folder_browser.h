// The shell's folder browser for the options pages: directories only,
// starting at a given directory.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kvl::player::options {

// The chosen folder with a backslash appended; nothing when cancelled.
std::optional<std::string> BrowseForDirectory(HWND owner, const char* title, const std::string& start);

}  // namespace kvl::player::options
