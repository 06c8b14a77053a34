#include "host/scanning/directory_walk.h"

#include <optional>

#include "host/plugins/text_fields.h"
#include "host/scanning/visited_folders.h"

namespace kvl::scan {

namespace {

// The folder's identity on its volume; nothing when it cannot be opened
// or asked (the folder is then walked without one).
std::optional<FolderIdentity> IdentityOf(const std::string& folder) {
  HANDLE handle = CreateFileA(folder.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  BOOL known = GetFileInformationByHandle(handle, &info);
  CloseHandle(handle);
  if (!known) return std::nullopt;
  return FolderIdentity{info.dwVolumeSerialNumber, (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

class Walk {
 public:
  Walk(bool recurse, WalkProgress& progress, const FileFunction& perFile)
      : recurse_(recurse), progress_(progress), perFile_(perFile) {}

  // Walks `dir` (ending in a backslash) unless it was walked already.
  DWORD Folder(const std::string& dir) {
    std::optional<FolderIdentity> identity = IdentityOf(dir);
    if (identity && !visited_.Enter(*identity)) return 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((dir + "*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    DWORD total = 0;
    do {
      if (progress_.CancelRequested()) break;
      total += Entry(dir, found);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return total;
  }

 private:
  DWORD Entry(const std::string& dir, const WIN32_FIND_DATAA& found) {
    std::string path = dir + found.cFileName;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      return recurse_ && found.cFileName[0] != '.' ? Folder(path + "\\") : 0;
    }
    progress_.SetFileText(path.c_str());
    progress_.ClearSkip();
    return perFile_(path);
  }

  bool recurse_;
  WalkProgress& progress_;
  const FileFunction& perFile_;
  VisitedFolders visited_;
};

}  // namespace

DWORD WalkDirectory(const std::string& directory, bool recurse, WalkProgress& progress,
                    const FileFunction& perFile) {
  return Walk(recurse, progress, perFile).Folder(host::WithTrailingBackslash(directory));
}

}  // namespace kvl::scan
