// Drives a KVL.exe from outside, as a user would, for the release check:
//   release_driver KVL.EXE WORKDIR
// starts the program in WORKDIR, waits for its play window to show "Idle",
// turns playing the next item off and plays the current item to its end,
// closes the window and waits for the program to end. Prints one line per
// step; exits 0 when every step succeeded.
#include <windows.h>

#include <cstdio>
#include <string>

#include "host/player/kvl_resources.h"

namespace {

constexpr DWORD kStepLimitMs = 120000;

struct Program {
  PROCESS_INFORMATION process{};
  HWND playWindow = nullptr;
};

bool Step(bool ok, const char* what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
  std::fflush(stdout);
  return ok;
}

template <typename Done>
bool WaitUntil(Done done) {
  DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > kStepLimitMs) return false;
    Sleep(50);
  }
  return true;
}

struct WindowSearch {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK FindPlayWindow(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  char className[64] = {};
  char caption[64] = {};
  GetClassNameA(window, className, sizeof className);
  GetWindowTextA(window, caption, sizeof caption);
  if (owner == search->processId && IsWindowVisible(window) && std::string(className) == "#32770" &&
      std::string(caption).rfind("Kavrel", 0) == 0) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// The first part of the status bar: "Idle" without a playlist, then
// "Idle: 1/30" or "Playing: 1/30" with the current item and the count.
std::string StatusText(HWND playWindow) {
  HWND status = FindWindowExA(playWindow, nullptr, "msctls_statusbar32", nullptr);
  char text[128] = {};
  if (status != nullptr) SendMessageA(status, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

// The text of a message box the program shows, if any: a step that hangs
// on one says what it asks. A message box's text is its control 0xFFFF.
struct MessageBoxSearch {
  DWORD processId;
  std::string text;
};

BOOL CALLBACK FindMessageBoxText(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<MessageBoxSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  HWND label = GetDlgItem(window, 0xFFFF);
  char text[512] = {};
  if (owner == search->processId && IsWindowVisible(window) && label != nullptr) {
    GetWindowTextA(label, text, sizeof text);
  }
  if (text[0] == 0) return TRUE;
  search->text = text;
  return FALSE;
}

std::string MessageBoxText(DWORD processId) {
  MessageBoxSearch search{processId, {}};
  EnumWindows(FindMessageBoxText, reinterpret_cast<LPARAM>(&search));
  return search.text;
}

bool Start(Program& program, const char* exe, const char* workDir) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  std::string commandLine = std::string("\"") + exe + "\"";
  return CreateProcessA(exe, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, workDir, &startup,
                        &program.process) != 0;
}

bool ReachesIdle(Program& program) {
  return WaitUntil([&] {
    WindowSearch search{program.process.dwProcessId, nullptr};
    EnumWindows(FindPlayWindow, reinterpret_cast<LPARAM>(&search));
    program.playWindow = search.found;
    return program.playWindow != nullptr && StatusText(program.playWindow).rfind("Idle: ", 0) == 0;
  });
}

bool PlaysTheCurrentItem(const Program& program) {
  PostMessageA(program.playWindow, WM_COMMAND, CMD_NO_ADVANCE, 0);
  PostMessageA(program.playWindow, WM_COMMAND, CMD_PLAY, 0);
  return WaitUntil([&] { return StatusText(program.playWindow).rfind("Playing: ", 0) == 0; }) &&
         WaitUntil([&] { return StatusText(program.playWindow).rfind("Idle: ", 0) == 0; });
}

bool ClosesCleanly(const Program& program) {
  PostMessageA(program.playWindow, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(program.process.hProcess, kStepLimitMs) != WAIT_OBJECT_0) {
    std::string box = MessageBoxText(program.process.dwProcessId);
    if (!box.empty()) std::printf("     the program shows: %s\n", box.c_str());
    TerminateProcess(program.process.hProcess, 3);
    return false;
  }
  DWORD exitCode = 1;
  GetExitCodeProcess(program.process.hProcess, &exitCode);
  std::printf("     exit code %lu\n", static_cast<unsigned long>(exitCode));
  return exitCode == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: release_driver KVL.EXE WORKDIR\n");
    return 2;
  }
  Program program;
  if (!Step(Start(program, argv[1], argv[2]), "KVL.exe starts")) return 1;
  bool ok = Step(ReachesIdle(program), "its play window comes up with the playlist, idle");
  ok = ok && Step(PlaysTheCurrentItem(program), "Play plays the current item to its end");
  ok = Step(ok && ClosesCleanly(program), "closing the play window ends the program with exit code 0") && ok;
  if (!ok && WaitForSingleObject(program.process.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(program.process.hProcess, 3);
  }
  CloseHandle(program.process.hThread);
  CloseHandle(program.process.hProcess);
  return ok ? 0 : 1;
}
