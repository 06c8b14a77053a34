#include "host/scanning/directory_walk.h"

#include "host/plugins/text_fields.h"
#include "platform/files.h"

namespace kvl::scan {

DWORD WalkDirectory(const std::string& directory, bool recurse, WalkProgress& progress,
                    const FileFunction& perFile) {
  const char separator = platform::PathSeparator();
  std::string dir = host::WithTrailingSeparator(directory, separator);
  DWORD total = 0;
  for (const platform::DirectoryItem& found : platform::ListDirectory(dir, "", true)) {
    if (progress.CancelRequested()) break;
    std::string path = dir + found.name;
    if (found.directory) {
      if (recurse && found.name[0] != '.') total += WalkDirectory(path + separator, true, progress, perFile);
    } else {
      progress.SetFileText(path.c_str());
      progress.ClearSkip();
      total += perFile(path);
    }
  }
  return total;
}

}  // namespace kvl::scan
