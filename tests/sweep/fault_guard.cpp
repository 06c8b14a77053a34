/*
 * Runs a case through a setjmp frame so that a fatal structured exception jumps back out of
 * plug-in code and returns its code instead of ending the process. A vectored handler catches
 * fatal codes first, and an unhandled-exception filter catches anything else that escapes. A
 * thread-local pointer names the active frame; it is null outside RunFrame, so faults outside a
 * case go on to the normal handlers. A watchdog thread polls the running case's start time under a
 * lock and terminates the process once the limit passes.
 */
#include "tests/sweep/fault_guard.h"

#include <cstdio>

namespace kvl::sweep {

namespace {

// The case being run on this thread: where to jump back to, and what ended it.
struct GuardFrame {
  // Five words, the buffer size __builtin_setjmp works with.
  void* jump[5];
  DWORD code;
};
// Set only while body runs, so the handlers jump only into a frame that is still live.
thread_local GuardFrame* t_frame = nullptr;

bool IsFatal(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_STACK_OVERFLOW:
    case 0xC0000374:  // heap corruption
    case 0xC0000409:  // stack buffer overrun
      return true;
    default:
      return false;
  }
}

[[noreturn]] void JumpBack(GuardFrame* frame, DWORD code) {
  // Cleared before the jump, so a second exception raised after the jump is not sent back into a
  // frame that is already used up.
  t_frame = nullptr;
  frame->code = code;
  __builtin_longjmp(frame->jump, 1);
}

// Seen before any handler of the plug-ins' own frames, so that a catch-all
// in a slot cannot hide a crash.
LONG WINAPI FirstChance(EXCEPTION_POINTERS* info) {
  GuardFrame* frame = t_frame;
  DWORD code = info->ExceptionRecord->ExceptionCode;
  // Non-fatal codes, such as C++ throws and debug events, keep searching, so the plug-ins' own
  // handlers can still take them.
  if (frame == nullptr || !IsFatal(code)) return EXCEPTION_CONTINUE_SEARCH;
  JumpBack(frame, code);
}

// Anything else that no handler took (a C++ exception leaving a slot).
LONG WINAPI Unhandled(EXCEPTION_POINTERS* info) {
  GuardFrame* frame = t_frame;
  if (frame == nullptr) return EXCEPTION_CONTINUE_SEARCH;
  JumpBack(frame, info->ExceptionRecord->ExceptionCode);
}

void InstallHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // The first argument 1 puts this handler ahead of the other vectored handlers and before any
  // frame-based handler.
  AddVectoredExceptionHandler(1, FirstChance);
  SetUnhandledExceptionFilter(Unhandled);
}

// Kept as its own frame so that the frame __builtin_setjmp saved stays live while body runs. The
// jump returns here a second time with frame.code set.
__attribute__((noinline)) DWORD RunFrame(GuardFrame& frame, void (*body)(void*), void* context) {
  if (__builtin_setjmp(frame.jump) != 0) return frame.code;
  t_frame = &frame;
  body(context);
  t_frame = nullptr;
  return 0;
}

}  // namespace

DWORD RunGuarded(void (*body)(void*), void* context) {
  InstallHandlers();
  GuardFrame frame{};
  return RunFrame(frame, body, context);
}

std::string ExceptionName(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: return "access violation";
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return "integer division by zero";
    case EXCEPTION_STACK_OVERFLOW: return "stack overflow";
    case EXCEPTION_ILLEGAL_INSTRUCTION: return "illegal instruction";
    default: {
      char text[40];
      // For example, 0xC0000409 becomes "exception 0xC0000409".
      std::snprintf(text, sizeof text, "exception 0x%08lX", static_cast<unsigned long>(code));
      return text;
    }
  }
}

Watchdog::Watchdog(DWORD limitMs) : limit_(limitMs) {
  InitializeCriticalSection(&lock_);
  // Manual-reset and unsignalled; once it is set, every wait on it returns, which stops Watch.
  stop_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  thread_ = CreateThread(nullptr, 0, Watch, this, 0, nullptr);
}

Watchdog::~Watchdog() {
  SetEvent(stop_);
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  CloseHandle(stop_);
  DeleteCriticalSection(&lock_);
}

void Watchdog::Begin(const std::string& caseName) {
  EnterCriticalSection(&lock_);
  current_ = caseName;
  started_ = GetTickCount();
  running_ = true;
  LeaveCriticalSection(&lock_);
}

void Watchdog::End() {
  EnterCriticalSection(&lock_);
  // Only the flag is cleared; current_ keeps the last name until the next Begin.
  running_ = false;
  LeaveCriticalSection(&lock_);
}

DWORD WINAPI Watchdog::Watch(void* self) {
  auto* dog = static_cast<Watchdog*>(self);
  while (WaitForSingleObject(dog->stop_, 100) == WAIT_TIMEOUT) {
    EnterCriticalSection(&dog->lock_);
    // Unsigned subtraction survives the tick count wrapping. A start of 0xFFFFFF00 and a current
    // count of 0x00000100 give 512 ms.
    bool late = dog->running_ && GetTickCount() - dog->started_ > dog->limit_;
    std::string name = dog->current_;
    LeaveCriticalSection(&dog->lock_);
    if (late) {
      std::printf("HANG %s: the case ran longer than %lu ms\n", name.c_str(), static_cast<unsigned long>(dog->limit_));
      std::fflush(stdout);
      // Exit code 3. No destructors run, which is why stdout is flushed first.
      TerminateProcess(GetCurrentProcess(), 3);
    }
  }
  return 0;
}

}  // namespace kvl::sweep
