// Scanning files for audio stored inside them: every item an audio
// plug-in verifies is appended to the playlist, and the user is told how
// many were found.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "host/commands/command_context.h"

namespace kvl::commands {

// Scans one file under the progress window that is open (dropped files);
// returns the number of items appended.
DWORD ScanFile(const CommandContext& context, const std::string& path);

// One file under "File search: <name>", several under "File search" with
// the top line "Resource: <name>"; then "Found %lu files." or
// "Found no files.". Returns the number found.
DWORD ScanFiles(const CommandContext& context, HWND owner, const std::vector<std::string>& paths);

// Every file of the directory (and its subdirectories when `recurse`)
// under "File search" with Skip and Cancel; then the found box.
DWORD ScanDirectory(const CommandContext& context, HWND owner, const std::string& directory,
                    bool recurse);

// The commands with their dialogs: "Select file(s) to search for audio
// files within" and "Select directory to scan files from".
void ScanFilesCommand(const CommandContext& context, HWND owner);
void ScanDirectoryCommand(const CommandContext& context, HWND owner);

}  // namespace kvl::commands
