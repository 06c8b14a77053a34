#include "host/saving/output_file.h"

#include <new>

#include "host/plugins/reporting.h"
#include "host/plugins/text_fields.h"
#include "host/ui/progress.h"

namespace kvl::saving {
namespace {

DirectoryQuestion& InstalledQuestion() {
  static DirectoryQuestion question;
  return question;
}

DirectoryAnswer AskInBox(const std::string& directory) {
  std::string text = host::Format("Directory %s does not exist.\nWould you like to create it?", directory.c_str());
  switch (MessageBoxA(GetFocus(), text.c_str(), "Kavrel", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      return DirectoryAnswer::kCreate;
    case IDNO:
      return DirectoryAnswer::kSkip;
    default:
      return DirectoryAnswer::kCancel;
  }
}

bool DirectoryExists(const std::string& directory) {
  DWORD attributes = GetFileAttributesA(directory.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string CreateTemporary(const std::string& directory) {
  char temporary[MAX_PATH] = {};
  if (GetTempFileNameA(directory.c_str(), "kvl", 0, temporary) != 0) return temporary;
  DWORD error = GetLastError();
  std::string made = CreateShortTemporary(directory);
  if (made.empty()) SetLastError(error);
  return made;
}

// A file marked so is deleted when its last handle closes, however the
// program ends: killed, interrupted or crashed, it leaves no temporary file.
bool MarkForDeletion(HANDLE file, bool deleted) {
  FILE_DISPOSITION_INFO disposition{static_cast<BOOLEAN>(deleted)};
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

}  // namespace

std::string CreateShortTemporary(const std::string& directory) {
  std::string base = host::WithTrailingBackslash(directory);
  const DWORD start = GetTickCount() ^ GetCurrentProcessId();
  for (DWORD i = 0; i < 0x1000; ++i) {
    std::string name = base + host::Format("~%03lx", static_cast<unsigned long>((start + i) & 0xFFF));
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      return name;
    }
    DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED) break;
  }
  return {};
}

void SetDirectoryQuestion(DirectoryQuestion question) { InstalledQuestion() = std::move(question); }

bool CreateDirectoryChain(const std::string& directory) {
  bool created = DirectoryExists(directory);
  DWORD error = ERROR_SUCCESS;
  for (size_t at = directory.find_first_of("\\/"); !created && at != std::string::npos;
       at = directory.find_first_of("\\/", at + 1)) {
    std::string part = directory.substr(0, at);
    if (part.empty() || part.back() == ':' || DirectoryExists(part)) continue;
    if (!CreateDirectoryA(part.c_str(), nullptr)) error = GetLastError();
  }
  if (!created && !CreateDirectoryA(directory.c_str(), nullptr) && error == ERROR_SUCCESS) error = GetLastError();
  if (DirectoryExists(directory)) return true;
  SetLastError(error == ERROR_SUCCESS ? ERROR_PATH_NOT_FOUND : error);
  return false;
}

TargetDirectory CheckTargetDirectory(const std::string& path) {
  std::string directory(host::DirectoryPart(path));
  if (directory.empty() || GetFileAttributesA(directory.c_str()) != INVALID_FILE_ATTRIBUTES) {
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
  handle_ = CreateFileA(temporary.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle_ == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    DeleteFileA(temporary.c_str());
    temporary_.clear();
    SetLastError(error);
    return false;
  }
  markedForDeletion_ = MarkForDeletion(handle_, true);
  target_ = path;
  position_ = 0;
  return true;
}

// Small writes gather in memory and reach the file in large ones: a decoder
// that delivers a few kilobytes per call would otherwise cost a system call
// for each. A failure shows at the write that hands the bytes over (or at
// WriteAt or Commit).
bool OutputFile::Write(const void* data, DWORD size) {
  if (handle_ == INVALID_HANDLE_VALUE) return WriteNow(data, size);
  if (pending_.size() + size > kGathered && !Flush()) return false;
  if (size >= kGathered) return WriteNow(data, size);
  const auto* bytes = static_cast<const BYTE*>(data);
  try {
    pending_.insert(pending_.end(), bytes, bytes + size);
  } catch (const std::bad_alloc&) {
    return Flush() && WriteNow(data, size);
  }
  position_ += size;
  return true;
}

// A write that succeeds for fewer bytes than given met a full disk; the
// error code left from an earlier call would name something else.
bool OutputFile::WriteNow(const void* data, DWORD size) {
  if (handle_ == INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  DWORD written = 0;
  const bool wrote = WriteFile(handle_, data, size, &written, nullptr) != 0;
  position_ += written;
  if (wrote) SetLastError(written == size ? ERROR_SUCCESS : ERROR_HANDLE_DISK_FULL);
  return wrote && written == size;
}

bool OutputFile::Flush() {
  if (pending_.empty()) return true;
  DWORD size = static_cast<DWORD>(pending_.size());
  position_ -= size;  // counted when gathered, counted again as written
  bool ok = WriteNow(pending_.data(), size);
  pending_.clear();
  return ok;
}

bool OutputFile::WriteAt(DWORD offset, const void* data, DWORD size) {
  if (!Flush()) return false;
  if (SetFilePointer(handle_, static_cast<LONG>(offset), nullptr, FILE_BEGIN) != offset) return false;
  position_ = offset;
  return WriteNow(data, size);
}

bool OutputFile::PadToEven() {
  const BYTE zero = 0;
  return (position_ & 1) == 0 || Write(&zero, 1);
}

bool OutputFile::Finish() {
  if (handle_ == INVALID_HANDLE_VALUE) return !temporary_.empty();
  bool written = Flush();
  DWORD error = GetLastError();
  // The complete file stays when its handle closes.
  if (written && markedForDeletion_ && !MarkForDeletion(handle_, false)) {
    written = false;
    error = GetLastError();
  }
  const bool closed = CloseHandle(handle_) != 0;
  handle_ = INVALID_HANDLE_VALUE;
  if (written && !closed) error = GetLastError();
  SetLastError(written && closed ? ERROR_SUCCESS : error);
  return written && closed;
}

bool OutputFile::Commit(const NextName& nextName) {
  if (temporary_.empty() || !Finish() || !MoveOntoTarget(nextName)) return DiscardAfterFailure();
  temporary_.clear();
  return true;
}

// Without MOVEFILE_REPLACE_EXISTING the move itself refuses an existing
// target, in one step with the check: of two runs committing one name,
// only one gets it, and the other takes its next name.
bool OutputFile::MoveOntoTarget(const NextName& nextName) {
  if (!nextName) return MoveFileExA(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
  while (!MoveFileExA(temporary_.c_str(), target_.c_str(), 0)) {
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) return false;
    std::string next = nextName();
    if (next.empty() || next == target_) {
      SetLastError(error);
      return false;
    }
    target_ = std::move(next);
  }
  return true;
}

bool OutputFile::DiscardAfterFailure() {
  const DWORD error = GetLastError();
  Discard();
  SetLastError(error);
  return false;
}

void OutputFile::Discard() {
  pending_.clear();
  if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  handle_ = INVALID_HANDLE_VALUE;
  if (!temporary_.empty()) DeleteFileA(temporary_.c_str());
  temporary_.clear();
}

}  // namespace kvl::saving
