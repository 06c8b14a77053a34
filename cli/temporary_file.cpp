#include "cli/temporary_file.h"

#include "platform/files.h"
#include "platform/last_error.h"

namespace kvlcli {

namespace {

uint32_t ErrorOrPathNotFound() {
  uint32_t error = kvl::platform::LastError();
  return error != 0 ? error : kvl::platform::CodeOf(kvl::platform::SystemError::kPathNotFound);
}

}  // namespace

std::string TemporaryFolder() { return kvl::platform::TemporaryDirectory(); }

TemporaryFile::TemporaryFile() {
  std::string folder = TemporaryFolder();
  if (folder.empty()) {
    error_ = ErrorOrPathNotFound();
    return;
  }
  // Made and registered under one hold: an interruption in between would
  // leave the file. Wine's GetTempFileName returns a name without having
  // made the file when the folder cannot take it, so the file is looked for.
  InterruptDeferred deferred;
  std::string name = kvl::platform::CreateTemporaryIn(folder, "kvl");
  if (name.empty() || kvl::platform::KindOf(name.c_str()) != kvl::platform::PathKind::kFile) {
    error_ = ErrorOrPathNotFound();
    return;
  }
  path_ = name;
  registration_ = std::make_unique<DeletedOnInterrupt>(path_);
}

TemporaryFile::~TemporaryFile() {
  InterruptDeferred deferred;
  if (!path_.empty()) kvl::platform::DeleteFileAt(path_.c_str());
  registration_.reset();
}

}  // namespace kvlcli
