// "-o -": a file written whole first and then copied to standard output,
// so that a reader of the pipe gets exact sizes in the file's header and
// nothing at all when the item fails.
#pragma once

#include <string>

namespace kvlcli {

// Whether an output option names standard output.
inline bool IsStandardOutput(const std::string& output) { return output == "-"; }

// A unique empty file in the temporary directory, deleted with the object.
class TemporaryFile {
 public:
  TemporaryFile();
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& Path() const { return path_; }  // empty when none could be made

 private:
  std::string path_;
};

// False (after saying why on standard error) when standard output is a
// console: binary data is not written to a screen.
bool StandardOutputTakesBinary();

// Copies the file's bytes unchanged to standard output; false (after saying
// why on standard error) when it cannot be read or the pipe is closed.
bool CopyToStandardOutput(const std::string& path);

}  // namespace kvlcli
