// An interrupted run leaves no file of kvlcli's behind: Ctrl+C, Ctrl+Break,
// the console closing, logoff and shutdown delete the files registered here
// and end the program with the exit code of an interrupted console program.
#pragma once

#include <string>

namespace kvlcli {

// Installs the console control handler; once, at the start of the program.
void InstallInterruptCleanup();

// Registers a file to delete when the run is interrupted while the object
// lives. Deleting the file remains the owner's work otherwise.
class DeletedOnInterrupt {
 public:
  explicit DeletedOnInterrupt(std::string path);
  ~DeletedOnInterrupt();
  DeletedOnInterrupt(const DeletedOnInterrupt&) = delete;
  DeletedOnInterrupt& operator=(const DeletedOnInterrupt&) = delete;

 private:
  std::string path_;
};

// While one lives, an interruption waits: for work that writes a registered
// file, which must not be made again after the cleanup has deleted it.
class InterruptDeferred {
 public:
  InterruptDeferred();
  ~InterruptDeferred();
  InterruptDeferred(const InterruptDeferred&) = delete;
  InterruptDeferred& operator=(const InterruptDeferred&) = delete;
};

}  // namespace kvlcli
