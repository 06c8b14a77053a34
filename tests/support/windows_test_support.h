// Helpers for the Windows tests that run under Wine.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kvl::test {

// dist/<flavour>\ and the build tree's test-plug-in directory, with a
// trailing backslash.
std::string DistDir();
std::string TestPluginDir();
// The test builds of the programs (KVL_BUILD\test-programs\).
std::string TestProgramDir();

// A file in the build tree (KVL_BUILD), where tests leave their pictures;
// empty when the variable is not set.
std::string BuildTreeFile(const std::string& name);

// How long a test waits for a window or a state that comes within a
// fraction of a second on an idle machine. Only a failing run waits so
// long; a loaded machine (several test trees, builds and fuzzers at once)
// can take many seconds.
inline constexpr DWORD kWaitLimitMs = 60000;

// Asks `done` every `stepMs` until it holds or kWaitLimitMs have passed;
// returns its last answer. Messages of the calling thread are not handled.
bool WaitFor(const std::function<bool()>& done, DWORD stepMs = 10);

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }  // ends in a backslash
  std::string File(const std::string& name) const { return path_ + name; }
  // A subdirectory (created); returns its path with a trailing backslash.
  std::string Subdir(const std::string& name) const;

 private:
  std::string path_;
};

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteFileText(const std::string& path, const std::string& text);
std::vector<uint8_t> ReadFileBytes(const std::string& path);
// Writes `bytes` at `offset` of an existing file, extending it with a hole
// (a few KB on disk for a file of gigabytes, where the file system allows).
void WriteBytesAt(const std::string& path, uint64_t offset, const std::vector<uint8_t>& bytes);
bool FileExists(const std::string& path);
// `text` in the ANSI code page, as file names and member names are given.
std::string AnsiText(const wchar_t* text);
// The names in a directory (ending in a backslash), sorted; no "." entries.
std::vector<std::string> FilesIn(const std::string& dir);

// A symbolic link at `path` whose text is `target` (such as ".."), made with
// the Linux `ln -s` and removed with `rm` when the object goes: Wine shows
// Linux links as what they point to (a folder link as a folder), and
// cannot make them itself. Outside Wine nothing is made.
class UnixSymlink {
 public:
  UnixSymlink(const std::string& path, const std::string& target);
  ~UnixSymlink();
  UnixSymlink(const UnixSymlink&) = delete;
  UnixSymlink& operator=(const UnixSymlink&) = delete;
  bool Made() const { return made_; }

 private:
  std::string path_;
  std::string unixPath_;
  bool made_ = false;
};

// Copies the named DLLs (file names) from `from` into `to`.
void CopyFiles(const std::string& from, const std::string& to,
               const std::vector<std::string>& names);

// The program's current folder for one test, put back afterwards.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& folder) {
    GetCurrentDirectoryA(MAX_PATH, previous_);
    SetCurrentDirectoryA(folder.c_str());
  }
  ~CurrentFolder() { SetCurrentDirectoryA(previous_); }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;
  // The folder current now, with a trailing backslash.
  static std::string Now() {
    char now[MAX_PATH] = {};
    DWORD n = GetCurrentDirectoryA(MAX_PATH, now);
    std::string folder(now);
    if (n > 0 && folder.back() != '\\') folder += '\\';
    return folder;
  }

 private:
  char previous_[MAX_PATH] = {};
};

struct ProcessResult {
  DWORD exitCode = 0;
  std::string out;
  std::string err;
};

// Runs a command line and collects its standard output and error, with
// CR LF line ends read as LF.
ProcessResult RunProcess(const std::string& commandLine, const std::string& workDir = "");

// RunProcess with the reading end of standard output closed from the
// start: the program's writes there fail as into a closed pipe.
ProcessResult RunWithClosedOutput(const std::string& commandLine);

// The exit code of a process the test had to end.
inline constexpr DWORD kProcessEndedByTest = 0xDEAD;

// RunProcess for a program that might wait for ever (a dialog nobody
// answers): after `limitMs` it is ended, with the exit code
// kProcessEndedByTest and a line saying so after its standard error.
ProcessResult RunProcessWithin(const std::string& commandLine, DWORD limitMs);

// The visible dialog (window class "#32770") of the calling thread, null
// when none is up: a modal dialog that a timer callback answers.
HWND VisibleDialogOfThisThread();

// A message-only window of its own class (registered on first use) whose
// messages go to `proc`: what the tests hand to plug-ins as an owner or a
// progress window. `createParam` reaches WM_NCCREATE.
HWND CreateMessageWindow(const char* className, WNDPROC proc, void* createParam = nullptr);

}  // namespace kvl::test
