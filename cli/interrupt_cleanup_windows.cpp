#include "cli/interrupt_cleanup.h"
#include "cli/interrupt_registry.h"

#include <windows.h>

#include <vector>

namespace kvlcli {

namespace {

// The registered files and the lock that the handler holds until the
// process is gone.
struct Registry {
  Registry() { InitializeCriticalSection(&lock); }
  CRITICAL_SECTION lock;
  std::vector<std::string> files;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Runs on a thread of its own while the main thread goes on. The lock is
// never released: the main thread cannot write a registered file again
// between its deletion and the end. The process ends without the C
// library's exit work, which could wait for a lock the main thread holds;
// output still buffered is dropped with the run.
BOOL WINAPI OnConsoleEvent(DWORD) {
  Registry& registry = TheRegistry();
  EnterCriticalSection(&registry.lock);
  for (const std::string& file : registry.files) DeleteFileA(file.c_str());
  static const char kText[] = "Interrupted.\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), kText, sizeof kText - 1, &written, nullptr);
  TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
  return TRUE;
}

}  // namespace

void InstallInterruptCleanup() {
  TheRegistry();
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

std::vector<std::string>& RegisteredInterruptFiles() { return TheRegistry().files; }

InterruptDeferred::InterruptDeferred() { EnterCriticalSection(&TheRegistry().lock); }

InterruptDeferred::~InterruptDeferred() { LeaveCriticalSection(&TheRegistry().lock); }

}  // namespace kvlcli
