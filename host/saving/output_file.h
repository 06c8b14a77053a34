// Where saved and converted items are written: the check that the target
// directory exists (asking before creating it), and an output file that is
// written under a temporary name beside the target and moved onto it only
// when it is complete, so that a failed, skipped or cancelled item leaves no
// partial file and keeps an existing file of the same name. The temporary
// file is deleted by the system if the program ends before the item is
// complete.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace kvl::saving {

enum class DirectoryAnswer { kCreate, kSkip, kCancel };

// Asked when a target directory does not exist. The default is the
// question box "Directory %s does not exist.\nWould you like to create it?"
// (Yes, No, Cancel; caption "Kavrel").
using DirectoryQuestion = std::function<DirectoryAnswer(const std::string& directory)>;

// Installs the question (kvlcli creates directories without asking); an
// empty function restores the question box.
void SetDirectoryQuestion(DirectoryQuestion question);

enum class TargetDirectory { kReady, kDeclined, kFailed };

// Whether the directory part of `path` exists or was created. Cancel in the
// question also sets the progress window's cancel flag; a directory that
// cannot be created is reported ("Cannot create directory: %s").
TargetDirectory CheckTargetDirectory(const std::string& path);

// Creates the directory and its missing parents, outermost first.
bool CreateDirectoryChain(const std::string& directory);

// Creates a new empty file "~" + three hex digits in `directory` (which
// may or may not end in a separator): the temporary name for directories
// too long for the system's temporary names. Returns its path, empty when none can be made.
std::string CreateShortTemporary(const std::string& directory);

// Another name for a file whose chosen name was taken meanwhile (by another
// program, or another run into the same directory): the next one the
// caller's numbering gives.
using NextName = std::function<std::string()>;

// Where an item is written. Without `nextName` the file replaces an
// existing file of the name (the user chose it, or asked to overwrite).
// With it, the file never replaces one: a name taken by the time the file
// is complete gives way to the next name. `path` ends as the name written.
struct OutputTarget {
  std::string path;
  NextName nextName;
};

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { Discard(); }

  // Creates the temporary file in the directory of `path`.
  bool Create(const std::string& path);
  // False unless all bytes were written.
  bool Write(const void* data, uint32_t size);
  bool WriteAt(uint32_t offset, const void* data, uint32_t size);
  // One zero byte when the file position is odd.
  bool PadToEven();
  uint32_t Position() const { return position_; }
  // Hands every byte to the file system and closes the file: false when
  // writing failed (a full disk), with the system's error kept.
  bool Finish();
  // Finishes the file and moves it onto the target. Without `nextName` an
  // existing file of the target's name is replaced; with it, never: while
  // the target exists, the file takes the next name instead. False when it
  // could not be finished or moved; the temporary file is then deleted.
  bool Commit(const NextName& nextName = {});
  // The name the file was committed under (the path given to Create until
  // then).
  const std::string& Target() const { return target_; }
  // Closes and deletes the temporary file (nothing after Commit).
  void Discard();

 private:
  static constexpr size_t kGathered = 256 * 1024;

  bool WriteNow(const void* data, uint32_t size);
  bool MoveOntoTarget(const NextName& nextName);
  // Keeps the error of a failure across Discard.
  bool DiscardAfterFailure();
  // Hands the gathered bytes to the file.
  bool Flush();

  platform::FileHandle handle_ = platform::kNoFile;
  std::string temporary_;
  std::string target_;
  uint32_t position_ = 0;  // bytes written, gathered ones included
  bool markedForDeletion_ = false;  // the system deletes the file when it is closed
  std::vector<uint8_t> pending_;
};

}  // namespace kvl::saving
