#include "cli/temporary_file.h"

namespace kvlcli {

std::string TemporaryFolder() {
  char folder[MAX_PATH + 1] = {};
  DWORD length = GetTempPathA(sizeof folder, folder);
  return length == 0 || length > MAX_PATH ? std::string() : std::string(folder, length);
}

TemporaryFile::TemporaryFile() {
  std::string folder = TemporaryFolder();
  if (folder.empty()) {
    error_ = GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_PATH_NOT_FOUND;
    return;
  }
  char name[MAX_PATH] = {};
  // Made and registered under one hold: an interruption in between would
  // leave the file. Wine's GetTempFileName returns a name without having
  // made the file when the folder cannot take it, so the file is looked for.
  InterruptDeferred deferred;
  if (GetTempFileNameA(folder.c_str(), "kvl", 0, name) == 0 ||
      GetFileAttributesA(name) == INVALID_FILE_ATTRIBUTES) {
    error_ = GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_PATH_NOT_FOUND;
    return;
  }
  path_ = name;
  registration_ = std::make_unique<DeletedOnInterrupt>(path_);
}

TemporaryFile::~TemporaryFile() {
  InterruptDeferred deferred;
  if (!path_.empty()) DeleteFileA(path_.c_str());
  registration_.reset();
}

}  // namespace kvlcli
