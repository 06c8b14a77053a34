/*
 * Maps the platform file layer onto POSIX descriptors: a FileHandle holds the int descriptor, and
 * a failure comes back as false, kNoFile, nullopt or an empty string, with errno left for
 * LastError and AlreadyExists to read. Every open sets O_CLOEXEC, so programs started through exec
 * do not inherit the descriptors. A save, as the tests make one, runs CreateTemporaryIn,
 * CreateForWriting, WriteAll and optionally FlushToDisk. MoveReplacing or MoveWithoutReplacing
 * then puts the file under its name.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <strings.h>

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

namespace kvl::platform {

namespace {

int Fd(FileHandle file) { return static_cast<int>(file); }

// Compares the name's last strlen(suffix) bytes without regard to case, so "A.SO" matches ".so";
// an empty suffix matches every name.
bool EndsWithNoCase(const std::string& name, const char* suffix) {
  size_t n = std::char_traits<char>::length(suffix);
  return name.size() >= n && strcasecmp(name.c_str() + name.size() - n, suffix) == 0;
}

}  // namespace

// A folder opens here too (its reads then fail with EISDIR); asking which
// it is would cost every file of a scan a system call more.
FileHandle OpenForReading(const char* path, OthersMayDelete) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  return fd < 0 ? kNoFile : fd;
}

FileHandle CreateForWriting(const char* path) {
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return fd < 0 ? kNoFile : fd;
}

// POSIX has no mark that deletes a file when it is closed.
bool DeleteOnClose(FileHandle, bool) { return false; }

FileHandle CreateNew(const char* path) {
  int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  return fd < 0 ? kNoFile : fd;
}

bool CloseFile(FileHandle file) { return close(Fd(file)) == 0; }

bool ReadAt(FileHandle file, uint64_t offset, void* buffer, uint32_t count, uint32_t* got) {
  *got = 0;
  // pread takes a signed off_t, so larger offsets would turn negative; they fail before any read.
  if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
  for (;;) {
    // pread leaves the file position alone, so reads at different offsets neither disturb each
    // other nor a MoveTo.
    ssize_t n = pread(Fd(file), buffer, count, static_cast<off_t>(offset));
    // A read at or past the end is success with *got 0; a short read is returned as it is, not
    // retried.
    if (n >= 0) {
      *got = static_cast<uint32_t>(n);
      return true;
    }
    // EINTR means a signal interrupted the call before any data came, so the read is tried again.
    if (errno != EINTR) return false;
  }
}

bool WriteAll(FileHandle file, const void* data, uint32_t count, uint32_t* written) {
  const auto* bytes = static_cast<const char*>(data);
  uint32_t done = 0;
  // write may take fewer bytes than asked, on pipes or after signals; the loop goes on from where
  // the last write stopped.
  while (done < count) {
    ssize_t n = write(Fd(file), bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    // Any other error, or a write of 0 bytes, ends the loop; *written then tells how much got out,
    // e.g. 4096 of 9000.
    if (n <= 0) break;
    done += static_cast<uint32_t>(n);
  }
  *written = done;
  return done == count;
}

bool MoveTo(FileHandle file, uint64_t offset) {
  // Succeeds only when the position lseek reports equals the one asked for.
  return lseek(Fd(file), static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

std::optional<uint64_t> FileSize(FileHandle file) {
  struct stat st {};
  if (fstat(Fd(file), &st) != 0) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

std::optional<uint64_t> WriteStamp(FileHandle file) {
  struct stat st {};
  if (fstat(Fd(file), &st) != 0) return std::nullopt;
#if defined(__APPLE__)
  // Nanoseconds since the epoch: the seconds of the modification time times 10^9, plus its
  // nanoseconds.
  return uint64_t(st.st_mtimespec.tv_sec) * 1000000000u + uint64_t(st.st_mtimespec.tv_nsec);
#else
  return uint64_t(st.st_mtim.tv_sec) * 1000000000u + uint64_t(st.st_mtim.tv_nsec);
#endif
}

// Reads errno, so it must be called right after the failed create or move, before another call
// changes errno.
bool AlreadyExists() { return errno == EEXIST; }

PathKind KindOf(const char* path) {
  struct stat st {};
  // stat follows symbolic links, so a link to a folder counts as a folder; a dangling link, and
  // any other failure of stat, counts as missing.
  if (stat(path, &st) != 0) return PathKind::kMissing;
  return S_ISDIR(st.st_mode) ? PathKind::kDirectory : PathKind::kFile;
}

// The umask narrows the 0777 mode.
bool MakeDirectory(const char* path) { return mkdir(path, 0777) == 0; }

bool DeleteFileAt(const char* path) { return unlink(path) == 0; }

bool CopyFileOver(const char* from, const char* to) {
  int in = open(from, O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  // Without O_CREAT the target must exist already; when it does not, ok starts false and no byte
  // is read.
  int out = open(to, O_WRONLY | O_TRUNC | O_CLOEXEC);
  bool ok = out >= 0;
  char buffer[65536];
  while (ok) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Reaching the end (0) is success; a read error (negative) fails the copy.
      ok = n == 0;
      break;
    }
    uint32_t written = 0;
    // A failed or short write ends the loop through ok, and the target then holds only part of the
    // bytes.
    ok = WriteAll(out, buffer, static_cast<uint32_t>(n), &written);
  }
  if (out >= 0) close(out);
  close(in);
  return ok;
}

// A rename is atomic here; a durable one also writes the directory entry.
// renameat2's RENAME_NOREPLACE where the file system has it; elsewhere a
// hard link, which also refuses an existing name, and the old name removed.
bool MoveWithoutReplacing(const char* from, const char* to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
  // With RENAME_NOREPLACE an existing target fails with EEXIST; EINVAL, ENOSYS and ENOTSUP mean
  // the kernel or file system lacks the flag, and only those go on to the link.
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
#endif
  // link fails with EEXIST when `to` exists, which is the errno that AlreadyExists then reads.
  if (link(from, to) != 0) return false;
  unlink(from);
  return true;
}

bool MoveReplacing(const char* from, const char* to, Durably durably) {
  // rename replaces an existing target in one step: anyone opening `to` gets either the old file
  // or the new one.
  if (rename(from, to) != 0) return false;
  if (durably == Durably::kNo) return true;
  std::string directory(to);
  size_t slash = directory.find_last_of('/');
  // The folder of `to`: "a/b.wav" gives "a", "/b.wav" gives "/", "b.wav" gives ".".
  directory = slash == std::string::npos ? "." : slash == 0 ? "/" : directory.substr(0, slash);
  int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The rename has already happened, so a folder that cannot be opened, or whose fsync fails,
  // still counts as success.
  if (fd < 0) return true;
  fsync(fd);
  close(fd);
  return true;
}

bool FlushToDisk(FileHandle file) { return fsync(Fd(file)) == 0; }

// The file becomes the saved file by a rename, so it gets the permissions
// a new file gets here (mkstemp's own are the owner's only).
std::string CreateTemporaryIn(const std::string& directory, const char* prefix) {
  // umask can be read only by setting it, so it is set to 0 and put back at once; the static
  // initializer runs this only on the first call.
  static const mode_t mask = [] {
    mode_t m = umask(0);
    umask(m);
    return m;
  }();
  std::string pattern = directory;
  if (!pattern.empty() && pattern.back() != '/') pattern += '/';
  // mkstemp needs the name to end in exactly six X characters and replaces them in place in
  // pattern.
  pattern += std::string(prefix) + "XXXXXX";
  int fd = mkstemp(pattern.data());
  if (fd < 0) return {};
  // With a umask of 022 this gives 0644, the mode open(path, ..., 0666) would have given.
  fchmod(fd, 0666 & ~mask);
  // Only the name is returned; the caller opens it again, e.g. with CreateForWriting, which
  // truncates the file.
  close(fd);
  return pattern;
}

std::string TemporaryDirectory() {
  const char* dir = getenv("TMPDIR");
  std::string result = dir != nullptr && dir[0] != '\0' ? dir : "/tmp";
  // The result always ends with '/', so a file name can be appended to it directly.
  if (result.back() != '/') result += '/';
  return result;
}

std::optional<VolumeIdentity> IdentityOfPath(const char* path) {
  struct stat st {};
  if (stat(path, &st) != 0) return std::nullopt;
  // Device and inode number; stat follows links, so two names that reach one folder give the same
  // pair.
  return VolumeIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

std::string FullPath(const std::string& path) {
  // Empty and absolute paths come back unchanged; no "." or ".." inside a path is resolved.
  if (path.empty() || path[0] == '/') return path;
  char cwd[PATH_MAX];
  // When the working folder cannot be read, the relative path comes back as it was given.
  if (getcwd(cwd, sizeof cwd) == nullptr) return path;
  std::string full = cwd;
  if (full.back() != '/') full += '/';
  std::string rest = path;
  while (rest.rfind("./", 0) == 0) rest.erase(0, 2);
  return rest == "." ? cwd : full + rest;
}

std::string ProgramFile() {
  char path[PATH_MAX] = {};
#if defined(__APPLE__)
  uint32_t size = sizeof path;
  if (_NSGetExecutablePath(path, &size) != 0) return {};
  char real[PATH_MAX];
  // Gives the path with its symbolic links resolved, or the unresolved one when realpath fails.
  return realpath(path, real) != nullptr ? real : path;
#else
  // readlink adds no terminating NUL, so the string is built from the length n.
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
#endif
}

// $XDG_CONFIG_HOME/<program>/, else ~/.config/<program>/.
std::string UserSettingsDirectory(const char* program) {
  const char* config = getenv("XDG_CONFIG_HOME");
  std::string base;
  // A relative XDG_CONFIG_HOME is ignored and ~/.config is used instead.
  if (config != nullptr && config[0] == '/') {
    base = config;
  } else {
    const char* home = getenv("HOME");
    // Without HOME there is no folder, which the empty string reports.
    if (home == nullptr || home[0] == '\0') return {};
    base = std::string(home) + "/.config";
  }
  if (base.back() != '/') base += '/';
  return base + program + "/";
}

std::vector<DirectoryItem> ListDirectory(const std::string& directory, const char* suffix, bool directories) {
  std::vector<DirectoryItem> items;
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return items;
  std::string base = directory;
  if (!base.empty() && base.back() != '/') base += '/';
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    // d_type saves a stat for each entry on file systems that fill it in.
    bool isDirectory = e->d_type == DT_DIR;
    // For DT_UNKNOWN and for symbolic links a stat is needed; it follows the link, so a link to a
    // folder is listed as a folder.
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) isDirectory = KindOf((base + name).c_str()) == PathKind::kDirectory;
    // A folder is kept only when folders are asked for, whatever its name; a file is kept only
    // when its name ends with suffix, ignoring case.
    if (isDirectory ? !directories : !EndsWithNoCase(name, suffix)) continue;
    items.push_back({name, isDirectory});
  }
  closedir(dir);
  // The file system's own order differs between systems and even between
  // two copies of a folder: listings here are in byte order of the names.
  std::sort(items.begin(), items.end(), [](const DirectoryItem& a, const DirectoryItem& b) { return a.name < b.name; });
  return items;
}

char PathSeparator() { return '/'; }

bool IsSeparator(char c) { return c == '/'; }

// Names compare byte for byte, since POSIX file names are case-sensitive.
bool SameFileName(const std::string& a, const std::string& b) { return a == b; }

}  // namespace kvl::platform
