// Adding files to the playlist: every file is offered to the resource
// plug-ins, every member they list to the audio plug-ins, and every node
// an audio plug-in returns is appended.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "host/commands/command_context.h"

namespace kvl::commands {

// Identifies one file and appends all accepted items; returns 1. A
// resource listing more than one entry opens a progress window owned by
// `window` unless one is open; the caller closes it.
DWORD AddFile(const CommandContext& context, HWND window, const std::string& path);

// The chosen files: one is added directly (a progress window appears only
// for a resource with several entries); several under a
// "File verification" window counting "Verified files". Returns the number
// of files worked through.
DWORD AddFiles(const CommandContext& context, HWND owner, const std::vector<std::string>& paths);

// Every file of the directory (and of its subdirectories when `recurse`)
// under a "Verifying files" window. Returns the number of files.
DWORD AddDirectory(const CommandContext& context, HWND owner, const std::string& directory,
                   bool recurse);

// The commands with their dialogs: "Select file(s) to add to playlist" and
// "Select directory to add files from".
void AddFilesCommand(const CommandContext& context, HWND owner);
void AddDirectoryCommand(const CommandContext& context, HWND owner);

}  // namespace kvl::commands
