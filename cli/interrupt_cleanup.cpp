// Registering files for the interrupt cleanup, the same on every platform;
// the platform's half takes the interruptions and holds the lock.
#include "cli/interrupt_cleanup.h"

#include <algorithm>

#include "cli/interrupt_registry.h"

namespace kvlcli {

DeletedOnInterrupt::DeletedOnInterrupt(std::string path) : path_(std::move(path)) {
  InterruptDeferred deferred;
  RegisteredInterruptFiles().push_back(path_);
}

DeletedOnInterrupt::~DeletedOnInterrupt() {
  InterruptDeferred deferred;
  std::vector<std::string>& files = RegisteredInterruptFiles();
  auto it = std::find(files.begin(), files.end(), path_);
  if (it != files.end()) files.erase(it);
}

}  // namespace kvlcli
