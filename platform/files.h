// Files as the program uses them: opened for reading and read at offsets,
// written new under a temporary name and moved onto their target, and the
// questions about paths. Failures leave the system's code as the last
// error (platform/last_error.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvl::platform {

// An open file; kNoFile when none.
using FileHandle = intptr_t;
inline constexpr FileHandle kNoFile = -1;

// Read access that others may share, existing files only, read in order;
// with kYes others may also delete (or rename) the file meanwhile. Windows
// refuses a folder here; elsewhere its reads fail instead.
enum class OthersMayDelete { kNo, kYes };
FileHandle OpenForReading(const char* path, OthersMayDelete deletable = OthersMayDelete::kNo);
// A new file, replacing one of the same name, for writing (and, on Windows,
// for marking it deleted: DeleteOnClose).
FileHandle CreateForWriting(const char* path);
// Marks `file` (from CreateForWriting) to be deleted by the system when its
// last handle closes, however the program ends (killed, interrupted or
// crashed), or takes the mark back. False where the system has no such mark
// (POSIX: there a program ended early leaves the file; kvlcli's interrupt
// cleanup deletes it).
bool DeleteOnClose(FileHandle file, bool deleted);
// A new file that must not exist yet; kNoFile (and AlreadyExists()) when it does.
FileHandle CreateNew(const char* path);
bool CloseFile(FileHandle file);

// Reads up to `count` bytes at `offset`; `got` the bytes read (0 at the
// end). False when the read failed.
bool ReadAt(FileHandle file, uint64_t offset, void* buffer, uint32_t count, uint32_t* got);
// Writes all `count` bytes at the file's position (which moves behind them).
bool WriteAll(FileHandle file, const void* data, uint32_t count, uint32_t* written);
// Moves the write position to `offset`.
bool MoveTo(FileHandle file, uint64_t offset);
std::optional<uint64_t> FileSize(FileHandle file);
// The last write time in the system's units (only compared for equality).
std::optional<uint64_t> WriteStamp(FileHandle file);

// Whether the last creation failed because the name exists.
bool AlreadyExists();

enum class PathKind { kMissing, kFile, kDirectory };
PathKind KindOf(const char* path);
bool MakeDirectory(const char* path);
bool DeleteFileAt(const char* path);
// Copies the bytes of `from` over the existing file `to`; false (leaving
// `to` as it may be) when `from` cannot be read.
bool CopyFileOver(const char* from, const char* to);
// Moves `from` onto `to`, replacing `to` when it exists; durably: not
// returning before the move is on the disk.
enum class Durably { kNo, kYes };
bool MoveReplacing(const char* from, const char* to, Durably durably = Durably::kNo);
// Moves `from` onto `to` only while `to` does not exist, in one step with
// that check; false with AlreadyExists() when it does.
bool MoveWithoutReplacing(const char* from, const char* to);
// Writes what the system holds of the file to the disk.
bool FlushToDisk(FileHandle file);
// A new empty file named from `prefix` in `directory`; empty when none can
// be made.
std::string CreateTemporaryIn(const std::string& directory, const char* prefix);
// The system's directory for temporary files, ending in a separator.
std::string TemporaryDirectory();

// A file or folder as the system knows it whatever the name that leads to
// it: Windows the volume's serial number and the file index, elsewhere the
// device and the inode. Nothing when it cannot be asked.
struct VolumeIdentity {
  uint64_t volume = 0;
  uint64_t index = 0;
};
std::optional<VolumeIdentity> IdentityOfPath(const char* path);

// The full path of `path` (itself when it cannot be made).
std::string FullPath(const std::string& path);
// The running program's file.
std::string ProgramFile();
// The user's own folder for the settings of `program`, ending in a
// separator; empty where settings live only beside the program (Windows).
std::string UserSettingsDirectory(const char* program);

// The names (without directory) of the files in `directory` whose name ends
// in `suffix` (compared without case), with the subdirectories (but not
// "." and "..") when asked, the suffix then not applied to them. Windows
// lists them in the file system's order, other systems in byte order.
struct DirectoryItem {
  std::string name;
  bool directory;
};
std::vector<DirectoryItem> ListDirectory(const std::string& directory, const char* suffix, bool directories);

// The separator this system writes between directories ('\\' or '/').
char PathSeparator();
// Whether c separates directories here ('\\' and '/' on Windows, '/' elsewhere).
bool IsSeparator(char c);
// Compares file names as the system does (without case on Windows).
bool SameFileName(const std::string& a, const std::string& b);

}  // namespace kvl::platform
