// Per-case guards of the sweep: a structured exception (access violation,
// division by zero, stack overflow...) raised while a case runs ends that
// case and is reported as a fault instead of ending the program, and a
// watchdog thread ends the program with the case's name when one case runs
// longer than its limit.
#pragma once

#include <windows.h>

#include <string>

namespace kvl::sweep {

// Runs body(context) on the calling thread. Returns 0 when it returned, or
// the code of the structured exception that ended it.
DWORD RunGuarded(void (*body)(void*), void* context);

// "access violation" and the like for an exception code.
std::string ExceptionName(DWORD code);

class Watchdog {
 public:
  explicit Watchdog(DWORD limitMs);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // The case now running; from now on it has limitMs to end.
  void Begin(const std::string& caseName);
  void End();

 private:
  static DWORD WINAPI Watch(void* self);

  DWORD limit_;
  CRITICAL_SECTION lock_;
  std::string current_;
  DWORD started_ = 0;
  bool running_ = false;
  HANDLE stop_;
  HANDLE thread_;
};

}  // namespace kvl::sweep
