/*
 * Gives the Windows tests files, folders, child processes and windows to work with under Wine.
 * Paths come from the KVL_DIST and KVL_BUILD environment variables with a backslash added, and
 * TempDir makes a numbered folder per process and removes its whole tree. Child programs run
 * through one loop that drains two pipes until the process has ended and neither pipe holds data;
 * options close the output end or end the program after a limit. Linux links are made by starting
 * /bin/ln through Wine. File helpers fail the current test through gtest assertions.
 */
#include "tests/support/windows_test_support.h"

#include <gtest/gtest.h>

#include <winioctl.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace kvl::test {

namespace {

std::string EnvDir(const char* name) {
  const char* value = std::getenv(name);
  // An unset or empty variable gives an empty string, so the paths built from it become relative
  // names such as "test-plugins\".
  if (value == nullptr || *value == '\0') return "";
  std::string dir = value;
  // '/' also counts as a separator; for example C:\build becomes C:\build\.
  if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
  return dir;
}

void RemoveTree(const std::string& dir) {
  WIN32_FIND_DATAA found;
  // `dir` must end in a separator, because '*' is appended to it directly.
  HANDLE search = FindFirstFileA((dir + "*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      // Reparse points are removed by name, without descending into them.
      if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        RemoveDirectoryA((dir + name).c_str());  // a link goes, never what it points to
        DeleteFileA((dir + name).c_str());
      } else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(dir + name + "\\");
      } else {
        DeleteFileA((dir + name).c_str());
      }
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  // The directory itself goes last; failures of any removal are not reported.
  RemoveDirectoryA(dir.c_str());
}

// The Linux path of a Windows path, as Wine maps it; empty outside Wine.
std::string UnixPathOf(const std::string& path) {
  using UnixName = char*(CDECL*)(const WCHAR*);
  // The function is looked up by name in kernel32, where only Wine exports it; elsewhere the
  // pointer is null.
  auto unixName = reinterpret_cast<UnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (unixName == nullptr) return "";
  std::wstring wide(path.begin(), path.end());
  char* name = unixName(wide.c_str());
  if (name == nullptr) return "";
  std::string result = name;
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

// Starts a Linux program under Wine. Wine gives no handle of it, so the
// caller waits for what it does.
bool StartUnixProgram(const std::string& commandLine) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::string line = commandLine;
  // CreateProcessA may write into the command line, so a writable copy is passed.
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return false;
  }
  if (process.hThread != nullptr) CloseHandle(process.hThread);
  if (process.hProcess != nullptr) CloseHandle(process.hProcess);
  return true;
}

// Appends what the pipe holds now; false when nothing was there.
bool ReadAvailable(HANDLE pipe, std::string& text) {
  bool any = false;
  DWORD available = 0;
  // PeekNamedPipe reports the byte count without blocking, so ReadFile never waits; a failed peek
  // ends the loop.
  while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
    char buffer[65536];
    DWORD n = 0;
    // At most 64 KB is read per pass, and the loop peeks again for the rest.
    if (!ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &n, nullptr) || n == 0) break;
    text.append(buffer, n);
    any = true;
  }
  return any;
}

// Console programs write CR LF; the tests compare plain lines.
std::string PlainLines(const std::string& text) {
  std::string lines;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a CR directly followed by LF is dropped; for example "a\r\nb\r" becomes "a\nb\r".
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
  }
  return lines;
}

}  // namespace

std::string DistDir() { return EnvDir("KVL_DIST"); }
std::string TestPluginDir() { return EnvDir("KVL_BUILD") + "test-plugins\\"; }
std::string TestProgramDir() { return EnvDir("KVL_BUILD") + "test-programs\\"; }

std::string BuildTreeFile(const std::string& name) {
  std::string dir = EnvDir("KVL_BUILD");
  // Unlike the directory functions, an unset KVL_BUILD gives an empty string rather than a bare
  // name.
  return dir.empty() ? "" : dir + name;
}

bool WaitFor(const std::function<bool()>& done, DWORD stepMs) {
  DWORD start = GetTickCount();
  while (!done()) {
    // After the limit, `done` is asked one last time, so a state reached during the last sleep
    // still counts.
    if (GetTickCount() - start >= kWaitLimitMs) return done();
    Sleep(stepMs);
  }
  return true;
}

TempDir::TempDir() {
  char base[MAX_PATH];
  GetTempPathA(MAX_PATH, base);
  // The counter is shared by every TempDir of the process; together with the process id it gives
  // names such as kvltest-1234-1\.
  static int counter = 0;
  for (;;) {
    path_ = std::string(base) + "kvltest-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(++counter) + "\\";
    // The loop moves on to the next number until CreateDirectoryA succeeds.
    if (CreateDirectoryA(path_.c_str(), nullptr)) break;
  }
}

TempDir::~TempDir() { RemoveTree(path_); }

std::string TempDir::Subdir(const std::string& name) const {
  std::string dir = path_ + name + "\\";
  CreateDirectoryA(dir.c_str(), nullptr);
  return dir;
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // ASSERT_TRUE fails the test and returns only from this void helper, so the caller goes on
  // running.
  ASSERT_TRUE(out.good()) << path;
}

void WriteFileText(const std::string& path, const std::string& text) {
  WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

void WriteBytesAt(const std::string& path, uint64_t offset, const std::vector<uint8_t>& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  DWORD unused = 0;
  // Marking the file sparse first lets the seek and write below leave a hole; the result of the
  // call is ignored.
  DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &unused, nullptr);  // where supported
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  DWORD written = 0;
  // Seeking past the end and writing there extends the file to `offset` plus the byte count.
  bool ok = SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
            WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size();
  CloseHandle(file);
  ASSERT_TRUE(ok) << path << " at " << offset;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string AnsiText(const wchar_t* text) {
  int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  // `size` counts the terminating null, and one byte is kept even when conversion fails, so the
  // resize below never underflows; for example, L"ab" gives a size of 3, cut to 2.
  std::string bytes(size > 0 ? static_cast<size_t>(size) : 1, '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, bytes.data(), size, nullptr, nullptr);
  bytes.resize(bytes.size() - 1);
  return bytes;
}

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((dir + "*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    // Every name that starts with a dot is skipped, not only "." and "..".
    if (found.cFileName[0] != '.') names.push_back(found.cFileName);
  } while (FindNextFileA(find, &found));
  FindClose(find);
  // The names are sorted by byte value, so upper case comes before lower case.
  std::sort(names.begin(), names.end());
  return names;
}

UnixSymlink::UnixSymlink(const std::string& path, const std::string& target)
    : path_(path), unixPath_(UnixPathOf(path)) {
  // The link counts as made only when Wine maps the path, ln starts, and the path appears within
  // WaitFor's limit.
  made_ = !unixPath_.empty() && StartUnixProgram("/bin/ln -s \"" + target + "\" \"" + unixPath_ + "\"") &&
          WaitFor([&] { return FileExists(path_); });
}

UnixSymlink::~UnixSymlink() {
  if (!made_) return;
  // Only a link this object made is removed; the wait lets the removal finish before the
  // destructor returns.
  if (StartUnixProgram("/bin/rm -f \"" + unixPath_ + "\"")) WaitFor([&] { return !FileExists(path_); });
}

void CopyFiles(const std::string& from, const std::string& to,
               const std::vector<std::string>& names) {
  for (const auto& name : names) {
    ASSERT_TRUE(CopyFileA((from + name).c_str(), (to + name).c_str(), FALSE))
        << "copy " << from + name << " -> " << to;
  }
}

namespace {

struct RunOptions {
  bool closeOutput = false;  // the reading end of standard output is closed at the start
  // Asked while the program runs, after each look at the pipes, with the
  // time since the start; may act on the process.
  std::function<void(const PROCESS_INFORMATION&, DWORD elapsedMs)> watch;
};

// Runs the command line with its standard output and error in pipes.
ProcessResult RunWatched(const std::string& commandLine, const std::string& workDir, const RunOptions& options) {
  // The handles are inheritable, so the child gets the writing ends.
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE outRead, outWrite, errRead, errWrite;
  CreatePipe(&outRead, &outWrite, &sa, 0);
  CreatePipe(&errRead, &errWrite, &sa, 0);
  // The reading ends are kept from the child, so only this process holds them.
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = outWrite;
  si.hStdError = errWrite;
  PROCESS_INFORMATION pi{};
  std::string mutableLine = commandLine;
  ProcessResult result;
  BOOL started = CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                workDir.empty() ? nullptr : workDir.c_str(), &si, &pi);
  DWORD startError = started ? 0 : GetLastError();
  // The parent's copies of the writing ends are closed right after the start, leaving only the
  // child's copies open.
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  // Closing the reading end at once makes the child's writes to standard output fail as into a
  // broken pipe.
  if (options.closeOutput) {
    CloseHandle(outRead);
    outRead = nullptr;
  }
  if (!started) {
    if (outRead != nullptr) CloseHandle(outRead);
    CloseHandle(errRead);
    // An exit code of 0xFFFFFFFF, with the Windows error in err, marks a program that never
    // started.
    result.exitCode = 0xFFFFFFFF;
    result.err = "cannot start (error " + std::to_string(startError) + "): " + commandLine;
    return result;
  }
  // The output is read until the program has ended and both pipes are
  // empty, not until the pipes are closed: under Wine the desktop process,
  // which the first program needing it starts, inherits that program's
  // standard handles and keeps them open as long as it runs.
  std::string out, err;
  const DWORD start = GetTickCount();
  for (;;) {
    bool ended = WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0;
    bool read = outRead != nullptr && ReadAvailable(outRead, out);
    // The error pipe is read even when output gave data, so that neither pipe fills up and blocks
    // the child.
    read = ReadAvailable(errRead, err) || read;
    // Because `ended` is taken before reading, a program that writes its last lines and exits has
    // them read on one pass and leaves on the next, empty one.
    if (ended && !read) break;
    if (!ended && options.watch) options.watch(pi, GetTickCount() - start);
    // When no data came, the loop waits up to 2 ms for the process to end before looking again.
    if (!read) WaitForSingleObject(pi.hProcess, 2);
  }
  result.out = PlainLines(out);
  result.err = PlainLines(err);
  GetExitCodeProcess(pi.hProcess, &result.exitCode);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  if (outRead != nullptr) CloseHandle(outRead);
  CloseHandle(errRead);
  return result;
}

}  // namespace

ProcessResult RunProcess(const std::string& commandLine, const std::string& workDir) {
  return RunWatched(commandLine, workDir, {});
}

ProcessResult RunWithClosedOutput(const std::string& commandLine) {
  RunOptions options;
  options.closeOutput = true;
  return RunWatched(commandLine, "", options);
}

ProcessResult RunProcessWithin(const std::string& commandLine, DWORD limitMs) {
  bool ended = false;
  RunOptions options;
  options.watch = [&](const PROCESS_INFORMATION& pi, DWORD elapsedMs) {
    if (elapsedMs < limitMs || ended) return;
    // The process is terminated once only; the flag stops later passes from ending it again and
    // marks the result.
    TerminateProcess(pi.hProcess, kProcessEndedByTest);
    ended = true;
  };
  ProcessResult result = RunWatched(commandLine, "", options);
  if (ended) result.err += "(ended by the test after " + std::to_string(limitMs) + " ms)\n";
  return result;
}

namespace {

BOOL CALLBACK FindVisibleDialog(HWND window, LPARAM found) {
  char cls[32] = {};
  GetClassNameA(window, cls, sizeof cls);
  // The first visible dialog stops the enumeration; when none is visible, the handle stays null.
  if (std::string(cls) == "#32770" && IsWindowVisible(window)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HWND VisibleDialogOfThisThread() {
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &FindVisibleDialog, reinterpret_cast<LPARAM>(&dialog));
  return dialog;
}

HWND CreateMessageWindow(const char* className, WNDPROC proc, void* createParam) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = proc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = className;
  // A second registration of the same class name fails and is ignored, so the window keeps the
  // procedure registered first.
  RegisterClassA(&windowClass);
  // Passing HWND_MESSAGE as the parent makes a message-only window, which is never shown but still
  // receives sent and posted messages.
  return CreateWindowExA(0, className, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance, createParam);
}

}  // namespace kvl::test
