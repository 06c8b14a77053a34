/*
 * Writes each item under a temporary file beside its target and moves it onto the target only once
 * complete. Create makes the temporary, falling back to a short "~xxx" name, and marks it for
 * deletion on close; Write gathers small writes in pending_ until Flush hands them over, and
 * WriteAt flushes before seeking. Finish flushes, clears the deletion mark and closes; Commit then
 * moves the file, and every failure path ends in Discard, which deletes the temporary.
 * CheckTargetDirectory asks, through the installed question or the box, before creating a missing
 * directory chain.
 */
#include "host/saving/output_file.h"

#include <new>

#include "host/plugins/reporting.h"
#include "host/plugins/text_fields.h"
#include "host/ui/progress.h"
#include "host/ui/questions.h"
#include "platform/clock.h"
#include "platform/last_error.h"

namespace kvl::saving {
namespace {

DirectoryQuestion& InstalledQuestion() {
  static DirectoryQuestion question;
  return question;
}

DirectoryAnswer AskInBox(const std::string& directory) {
  std::string text = host::Format("Directory %s does not exist.\nWould you like to create it?", directory.c_str());
  switch (ui::AskYesNoCancel(text)) {
    case ui::Answer::kYes:
      return DirectoryAnswer::kCreate;
    case ui::Answer::kNo:
      return DirectoryAnswer::kSkip;
    default:
      return DirectoryAnswer::kCancel;
  }
}

bool DirectoryExists(const std::string& directory) {
  return platform::KindOf(directory.c_str()) == platform::PathKind::kDirectory;
}

// When the fallback also fails, the first attempt's error is put back, so the caller reports why
// the system's name could not be made.
std::string CreateTemporary(const std::string& directory) {
  std::string temporary = platform::CreateTemporaryIn(directory, "kvl");
  if (!temporary.empty()) return temporary;
  uint32_t error = platform::LastError();
  std::string made = CreateShortTemporary(directory);
  if (made.empty()) platform::SetLastErrorCode(error);
  return made;
}

}  // namespace

std::string CreateShortTemporary(const std::string& directory) {
  std::string base = host::WithTrailingSeparator(directory, platform::PathSeparator());
  // The low twelve bits give the three digits: a start of 0x12345 tries "~345", then "~346",
  // wrapping from "~fff" to "~000", so the 0x1000 tries cover each name once.
  const uint32_t start = platform::TickCount() ^ platform::ProcessNumber();
  for (uint32_t i = 0; i < 0x1000; ++i) {
    std::string name = base + host::Format("~%03lx", static_cast<unsigned long>((start + i) & 0xFFF));
    platform::FileHandle file = platform::CreateNew(name.c_str());
    if (file != platform::kNoFile) {
      platform::CloseFile(file);
      return name;
    }
    // Only a name that is already taken is worth another try.
    if (!platform::AlreadyExists()) break;
  }
  return {};
}

void SetDirectoryQuestion(DirectoryQuestion question) { InstalledQuestion() = std::move(question); }

bool CreateDirectoryChain(const std::string& directory) {
  bool created = DirectoryExists(directory);
  uint32_t error = 0;
  // Each prefix before a separator is made in turn: "a\b\c" makes "a", then "a\b"; an empty prefix
  // (a leading separator) and a drive such as "C:" are skipped.
  for (size_t at = directory.find_first_of("\\/"); !created && at != std::string::npos;
       at = directory.find_first_of("\\/", at + 1)) {
    std::string part = directory.substr(0, at);
    if (part.empty() || part.back() == ':' || DirectoryExists(part)) continue;
    if (!platform::MakeDirectory(part.c_str())) error = platform::LastError();
  }
  if (!created && !platform::MakeDirectory(directory.c_str()) && error == 0) error = platform::LastError();
  // Success is judged by the directory existing, so one made meanwhile by another run still
  // counts.
  if (DirectoryExists(directory)) return true;
  platform::SetLastErrorCode(error == 0 ? platform::CodeOf(platform::SystemError::kPathNotFound) : error);
  return false;
}

TargetDirectory CheckTargetDirectory(const std::string& path) {
  std::string directory(host::DirectoryPart(path));
  // A bare file name, or a path that exists as anything, is ready; only a missing directory is
  // asked about.
  if (directory.empty() || platform::KindOf(directory.c_str()) != platform::PathKind::kMissing) {
    return TargetDirectory::kReady;
  }
  const DirectoryQuestion& installed = InstalledQuestion();
  DirectoryAnswer answer = installed ? installed(directory) : AskInBox(directory);
  if (answer == DirectoryAnswer::kCancel) ui::RequestCancel();
  if (answer != DirectoryAnswer::kCreate) return TargetDirectory::kDeclined;
  if (CreateDirectoryChain(directory)) return TargetDirectory::kReady;
  host::ReportError(host::Format("Cannot create directory: %s", directory.c_str()), nullptr);
  return TargetDirectory::kFailed;
}

bool OutputFile::Create(const std::string& path) {
  Discard();
  std::string directory(host::DirectoryPart(path));
  if (directory.empty()) directory = ".";
  std::string temporary = CreateTemporary(directory);
  if (temporary.empty()) return false;
  temporary_ = temporary;
  handle_ = platform::CreateForWriting(temporary.c_str());
  if (handle_ == platform::kNoFile) {
    uint32_t error = platform::LastError();
    platform::DeleteFileAt(temporary.c_str());
    temporary_.clear();
    platform::SetLastErrorCode(error);
    return false;
  }
  markedForDeletion_ = platform::DeleteOnClose(handle_, true);
  target_ = path;
  position_ = 0;
  return true;
}

// Small writes gather in memory and reach the file in large ones: a decoder
// that delivers a few kilobytes per call would otherwise cost a system call
// for each. A failure shows at the write that hands the bytes over (or at
// WriteAt or Commit).
bool OutputFile::Write(const void* data, uint32_t size) {
  if (handle_ == platform::kNoFile) return WriteNow(data, size);
  // 250 KiB gathered plus a 10 KiB write flushes the 250 KiB first and then gathers the 10 KiB.
  if (pending_.size() + size > kGathered && !Flush()) return false;
  // Large writes go straight through, after the flush so that byte order is kept.
  if (size >= kGathered) return WriteNow(data, size);
  const auto* bytes = static_cast<const uint8_t*>(data);
  try {
    pending_.insert(pending_.end(), bytes, bytes + size);
  } catch (const std::bad_alloc&) {
    // When memory for gathering runs out, the bytes are written directly after everything
    // gathered.
    return Flush() && WriteNow(data, size);
  }
  position_ += size;
  return true;
}

// A write that succeeds for fewer bytes than given met a full disk; the
// error code left from an earlier call would name something else.
bool OutputFile::WriteNow(const void* data, uint32_t size) {
  if (handle_ == platform::kNoFile) {
    platform::SetLastErrorCode(platform::SystemError::kInvalidHandle);
    return false;
  }
  uint32_t written = 0;
  // Cleared first so that a short write with no error of its own can be told apart below.
  platform::SetLastErrorCode(platform::SystemError::kNone);
  const bool ok = platform::WriteAll(handle_, data, size, &written);
  position_ += written;
  if (!ok && platform::LastError() == 0) platform::SetLastErrorCode(platform::SystemError::kDiskFull);
  return ok;
}

bool OutputFile::Flush() {
  if (pending_.empty()) return true;
  uint32_t size = static_cast<uint32_t>(pending_.size());
  position_ -= size;  // counted when gathered, counted again as written
  bool ok = WriteNow(pending_.data(), size);
  pending_.clear();
  return ok;
}

bool OutputFile::WriteAt(uint32_t offset, const void* data, uint32_t size) {
  if (!Flush()) return false;
  if (!platform::MoveTo(handle_, offset)) return false;
  position_ = offset;
  return WriteNow(data, size);
}

bool OutputFile::PadToEven() {
  const uint8_t zero = 0;
  // position_ counts gathered bytes, so the parity holds before they are flushed.
  return (position_ & 1) == 0 || Write(&zero, 1);
}

bool OutputFile::Finish() {
  // Without a handle this is true only once a temporary exists, so Commit after an earlier Finish
  // succeeds.
  if (handle_ == platform::kNoFile) return !temporary_.empty();
  bool written = Flush();
  // Kept because the deletion-mark and close calls overwrite the last error.
  uint32_t error = platform::LastError();
  // The complete file stays when its handle closes.
  if (written && markedForDeletion_ && !platform::DeleteOnClose(handle_, false)) {
    written = false;
    error = platform::LastError();
  }
  const bool closed = platform::CloseFile(handle_);
  handle_ = platform::kNoFile;
  if (written && !closed) error = platform::LastError();
  platform::SetLastErrorCode(written && closed ? 0u : error);
  return written && closed;
}

bool OutputFile::Commit(const NextName& nextName) {
  // Clearing temporary_ on success keeps Discard, and the destructor, from deleting the committed
  // file.
  if (temporary_.empty() || !Finish() || !MoveOntoTarget(nextName)) return DiscardAfterFailure();
  temporary_.clear();
  return true;
}

// A move that does not replace refuses an existing target in one step with
// the check: of two runs committing one name, only one gets it, and the
// other takes its next name.
bool OutputFile::MoveOntoTarget(const NextName& nextName) {
  if (!nextName) return platform::MoveReplacing(temporary_.c_str(), target_.c_str());
  while (!platform::MoveWithoutReplacing(temporary_.c_str(), target_.c_str())) {
    if (!platform::AlreadyExists()) return false;
    const uint32_t error = platform::LastError();
    std::string next = nextName();
    // An empty or repeated name ends the loop, with the error of the taken name restored.
    if (next.empty() || next == target_) {
      platform::SetLastErrorCode(error);
      return false;
    }
    target_ = std::move(next);
  }
  return true;
}

bool OutputFile::DiscardAfterFailure() {
  const uint32_t error = platform::LastError();
  Discard();
  platform::SetLastErrorCode(error);
  return false;
}

void OutputFile::Discard() {
  pending_.clear();
  if (handle_ != platform::kNoFile) platform::CloseFile(handle_);
  handle_ = platform::kNoFile;
  if (!temporary_.empty()) platform::DeleteFileAt(temporary_.c_str());
  temporary_.clear();
}

}  // namespace kvl::saving
