// Visits every file of a directory, and depth-first its subdirectories
// when asked, calling one function per file: adding a directory and
// scanning a directory both walk this way. Directories whose names begin
// with '.' are never entered, and each folder is walked once, however many
// names (links to it, or to a folder above it) lead there.
#pragma once

#include <functional>
#include <string>

#include "host/scanning/scan_progress.h"

namespace kvl::scan {

// Returns what the function returned for the file (items added or found).
using FileFunction = std::function<DWORD(const std::string& path)>;

// Visits the entries in the order platform::ListDirectory gives them, until
// Cancel: a file is shown on the first status line, the skip flag is
// cleared and the function called; a subdirectory is walked where it is
// met. Returns the sum of the function's results.
DWORD WalkDirectory(const std::string& directory, bool recurse, WalkProgress& progress,
                    const FileFunction& perFile);

}  // namespace kvl::scan
