// A unique file in the system's temporary folder that belongs to this run:
// deleted with the object, and when the run is interrupted.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cli/interrupt_cleanup.h"

namespace kvlcli {

// The system's temporary folder, ending in a separator (empty when the
// system names none).
std::string TemporaryFolder();

class TemporaryFile {
 public:
  // Creates the empty file; when it cannot, Path() is empty and Error()
  // holds the system's reason.
  TemporaryFile();
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string& Path() const { return path_; }
  uint32_t Error() const { return error_; }

 private:
  std::string path_;
  uint32_t error_ = 0;
  std::unique_ptr<DeletedOnInterrupt> registration_;
};

}  // namespace kvlcli
