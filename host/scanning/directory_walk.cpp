/*
 * Walks a folder tree depth-first with a Walk object that holds the recursion flag, the progress,
 * the per-file function and the set of folders already entered. Folder looks up the folder's
 * volume identity, registers it and hands each listed item to Entry. Entry either recurses into a
 * subdirectory or shows the file and calls the function. Cancel is checked before each item.
 */
#include "host/scanning/directory_walk.h"

#include <optional>

#include "host/plugins/text_fields.h"
#include "host/scanning/visited_folders.h"
#include "platform/files.h"

namespace kvl::scan {

namespace {

// The folder's identity on its volume; nothing when it cannot be asked
// (the folder is then walked without one).
std::optional<FolderIdentity> IdentityOf(const std::string& folder) {
  std::optional<platform::VolumeIdentity> identity = platform::IdentityOfPath(folder.c_str());
  if (!identity) return std::nullopt;
  return FolderIdentity{identity->volume, identity->index};
}

class Walk {
 public:
  Walk(bool recurse, WalkProgress& progress, const FileFunction& perFile)
      : recurse_(recurse), progress_(progress), perFile_(perFile), separator_(platform::PathSeparator()) {}

  // Walks `dir` (ending in a separator) unless it was walked already.
  DWORD Folder(const std::string& dir) {
    std::optional<FolderIdentity> identity = IdentityOf(dir);
    // A folder whose identity cannot be read is always walked, since a repeat of it cannot be
    // detected.
    if (identity && !visited_.Enter(*identity)) return 0;
    DWORD total = 0;
    for (const platform::DirectoryItem& found : platform::ListDirectory(dir, "", true)) {
      if (progress_.CancelRequested()) break;
      total += Entry(dir, found);
    }
    return total;
  }

 private:
  DWORD Entry(const std::string& dir, const platform::DirectoryItem& found) {
    std::string path = dir + found.name;
    if (found.directory) return recurse_ && found.name[0] != '.' ? Folder(path + separator_) : 0;
    progress_.SetFileText(path.c_str());
    // The flag is cleared before the call, so a Skip meant for the previous file does not stop
    // this one.
    progress_.ClearSkip();
    return perFile_(path);
  }

  bool recurse_;
  WalkProgress& progress_;
  const FileFunction& perFile_;
  const char separator_;
  VisitedFolders visited_;
};

}  // namespace

DWORD WalkDirectory(const std::string& directory, bool recurse, WalkProgress& progress,
                    const FileFunction& perFile) {
  return Walk(recurse, progress, perFile).Folder(host::WithTrailingSeparator(directory, platform::PathSeparator()));
}

}  // namespace kvl::scan
