/*
 * Maps the platform file layer onto Win32 handles, using the ANSI calls so that paths are in the
 * system code page; H and F cast between a FileHandle and a HANDLE. A failed open gives whatever
 * CreateFileA returned, cast to FileHandle, and other failures give false, nullopt or an empty
 * string. GetLastError is left for AlreadyExists and the caller.
 */
#include "platform/files.h"

#include <windows.h>

#include <cstring>

namespace kvl::platform {

namespace {

HANDLE H(FileHandle file) { return reinterpret_cast<HANDLE>(file); }
FileHandle F(HANDLE handle) { return reinterpret_cast<FileHandle>(handle); }

}  // namespace

FileHandle OpenForReading(const char* path, OthersMayDelete deletable) {
  // Other readers are always let in; FILE_SHARE_DELETE also lets another process delete or rename
  // the file while it is open here.
  DWORD share = FILE_SHARE_READ | (deletable == OthersMayDelete::kYes ? FILE_SHARE_DELETE : 0);
  return F(CreateFileA(path, GENERIC_READ, share, nullptr, OPEN_EXISTING,
                       FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_READONLY, nullptr));
}

FileHandle CreateForWriting(const char* path) {
  // DELETE access is what DeleteOnClose needs to mark this handle; other processes may read the
  // file but not write it while it is open.
  return F(CreateFileA(path, GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr));
}

bool DeleteOnClose(FileHandle file, bool deleted) {
  // True removes the file when its last handle closes; false takes the mark away.
  FILE_DISPOSITION_INFO disposition{static_cast<BOOLEAN>(deleted)};
  return SetFileInformationByHandle(H(file), FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

FileHandle CreateNew(const char* path) {
  // Share mode 0 keeps every other opener out until the handle closes; CREATE_NEW fails on an
  // existing name.
  return F(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool CloseFile(FileHandle file) { return CloseHandle(H(file)) != 0; }

bool ReadAt(FileHandle file, uint64_t offset, void* buffer, uint32_t count, uint32_t* got) {
  *got = 0;
  // LONGLONG is signed, so larger offsets are refused instead of turned negative.
  if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  // A read that names its offset would be one call, but under Wine it costs
  // a server round trip; a move and a read do not.
  if (!SetFilePointerEx(H(file), at, nullptr, FILE_BEGIN)) return false;
  DWORD n = 0;
  // At or past the end ReadFile succeeds with n = 0, the same end-of-file result as the POSIX
  // read.
  BOOL ok = ReadFile(H(file), buffer, count, &n, nullptr);
  *got = n;
  return ok != 0;
}

bool WriteAll(FileHandle file, const void* data, uint32_t count, uint32_t* written) {
  DWORD n = 0;
  // A single WriteFile call; a short write counts as a failure, with *written holding what went
  // out.
  bool ok = WriteFile(H(file), data, count, &n, nullptr) && n == count;
  *written = n;
  return ok;
}

bool MoveTo(FileHandle file, uint64_t offset) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(H(file), at, nullptr, FILE_BEGIN) != 0;
}

std::optional<uint64_t> FileSize(FileHandle file) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(H(file), &size)) return std::nullopt;
  return static_cast<uint64_t>(size.QuadPart);
}

std::optional<uint64_t> WriteStamp(FileHandle file) {
  FILETIME written{};
  if (!GetFileTime(H(file), nullptr, nullptr, &written)) return std::nullopt;
  // FILETIME counts 100-nanosecond steps since 1601, unlike the POSIX nanoseconds since 1970.
  return (uint64_t{written.dwHighDateTime} << 32) | written.dwLowDateTime;
}

bool AlreadyExists() {
  DWORD error = GetLastError();
  // Access denied also counts as an existing name here.
  return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED;
}

PathKind KindOf(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::kMissing;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::kDirectory : PathKind::kFile;
}

bool MakeDirectory(const char* path) { return CreateDirectoryA(path, nullptr) != 0; }

bool DeleteFileAt(const char* path) { return DeleteFileA(path) != 0; }

// The copy takes the attributes of `from`: a read-only settings file would
// make a read-only copy.
bool CopyFileOver(const char* from, const char* to) {
  if (!CopyFileA(from, to, FALSE)) return false;
  return SetFileAttributesA(to, FILE_ATTRIBUTE_NORMAL) != 0;
}

bool MoveReplacing(const char* from, const char* to, Durably durably) {
  // MOVEFILE_WRITE_THROUGH returns only once the move has reached the disk.
  DWORD flags = MOVEFILE_REPLACE_EXISTING | (durably == Durably::kYes ? MOVEFILE_WRITE_THROUGH : 0);
  return MoveFileExA(from, to, flags) != 0;
}

// Flags of 0 refuse an existing target with ERROR_ALREADY_EXISTS, which AlreadyExists recognizes.
bool MoveWithoutReplacing(const char* from, const char* to) { return MoveFileExA(from, to, 0) != 0; }

std::optional<VolumeIdentity> IdentityOfPath(const char* path) {
  // Folders open only with backup semantics; reading attributes needs no
  // more access than that.
  HANDLE handle = CreateFileA(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  BOOL known = GetFileInformationByHandle(handle, &info);
  CloseHandle(handle);
  if (!known) return std::nullopt;
  // The volume serial number and the 64-bit file index identify a file or folder whatever name
  // reached it.
  return VolumeIdentity{info.dwVolumeSerialNumber, (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

bool FlushToDisk(FileHandle file) { return FlushFileBuffers(H(file)) != 0; }

std::string CreateTemporaryIn(const std::string& directory, const char* prefix) {
  char temporary[MAX_PATH] = {};
  // With 0 as its unique number, GetTempFileNameA picks the name and creates the empty file; it
  // uses at most the first three characters of prefix.
  if (GetTempFileNameA(directory.c_str(), prefix, 0, temporary) == 0) return {};
  return temporary;
}

std::string TemporaryDirectory() {
  char directory[MAX_PATH] = {};
  DWORD n = GetTempPathA(MAX_PATH, directory);
  // 0 means failure, and n >= MAX_PATH is the size needed when the buffer is too small; both give
  // an empty string.
  return n == 0 || n >= MAX_PATH ? std::string() : std::string(directory);
}

std::string FullPath(const std::string& path) {
  char full[MAX_PATH] = {};
  DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  // When the call fails or the buffer is too small, the path comes back as it was given.
  return n > 0 && n < MAX_PATH ? std::string(full) : path;
}

std::string ProgramFile() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

// No per-user settings folder here.
std::string UserSettingsDirectory(const char*) { return {}; }

std::vector<DirectoryItem> ListDirectory(const std::string& directory, const char* suffix, bool directories) {
  std::vector<DirectoryItem> items;
  std::string base = directory;
  if (!base.empty() && !IsSeparator(base.back())) base += '\\';
  WIN32_FIND_DATAA found;
  // The suffix is part of the search pattern, e.g. "dir\*.so", so Windows matches it without
  // regard to case, and folders must match it too; items come in the order the search returns
  // them.
  HANDLE search = FindFirstFileA((base + "*" + suffix).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return items;
  do {
    bool isDirectory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Folders are skipped unless asked for, and "." and ".." always.
    if (isDirectory && (!directories || std::strcmp(found.cFileName, ".") == 0 || std::strcmp(found.cFileName, "..") == 0)) {
      continue;
    }
    items.push_back({found.cFileName, isDirectory});
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return items;
}

char PathSeparator() { return '\\'; }

// Both slashes separate path parts on Windows.
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Names compare without regard to case, as Windows file names do.
bool SameFileName(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

}  // namespace kvl::platform
