#include "host/scanning/directory_walk.h"

#include "host/plugins/text_fields.h"

namespace kvl::scan {

DWORD WalkDirectory(const std::string& directory, bool recurse, WalkProgress& progress,
                    const FileFunction& perFile) {
  std::string dir = host::WithTrailingBackslash(directory);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((dir + "*.*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  DWORD total = 0;
  do {
    if (progress.CancelRequested()) break;
    std::string path = dir + found.cFileName;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (recurse && found.cFileName[0] != '.') total += WalkDirectory(path + "\\", true, progress, perFile);
    } else {
      progress.SetFileText(path.c_str());
      progress.ClearSkip();
      total += perFile(path);
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return total;
}

}  // namespace kvl::scan
