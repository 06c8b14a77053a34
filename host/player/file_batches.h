// Running one action over a batch of files under the progress window, as
// dropped files (and the start-up's last playlist) are processed.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <string>
#include <vector>

namespace kvl::player {

// Processes one file; returns the number of items it added or found.
using FileAction = std::function<DWORD(HWND owner, const char* path)>;

struct FileBatchTexts {
  const char* first;   // "File verification", "File search", "Playlist loading"
  const char* second;  // "Verified files", "Scanned files", "Loaded playlists"
};

// One file: a progress window captioned "<first>: <file name>". Several: a
// double progress window whose upper bar counts the files, stopping when
// the user cancels; the skip request is cleared before each file. Returns
// the sum of the action's results.
DWORD ProcessFiles(HWND owner, const std::vector<std::string>& files, FileBatchTexts texts,
                   const FileAction& action);

// The paths of a drop, in drop order.
std::vector<std::string> DroppedFileNames(HDROP drop);

}  // namespace kvl::player
