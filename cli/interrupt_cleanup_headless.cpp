// Interruptions here are signals: SIGINT (Ctrl+C), SIGTERM, SIGHUP (the
// terminal closing) and SIGQUIT. They are blocked in every thread and taken
// by one thread of their own, which deletes the registered files, says so
// and ends the program as the signal would have.
#include "cli/interrupt_cleanup.h"
#include "cli/interrupt_registry.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <mutex>
#include <thread>
#include <vector>

namespace kvlcli {

namespace {

// The registered files and the lock that the signal thread holds until the
// process is gone. Recursive, as the Windows critical section is: a
// registration happens inside a deferral.
struct Registry {
  std::recursive_mutex lock;
  std::vector<std::string> files;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

sigset_t Interruptions() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, signal);
  return set;
}

// The lock is never released: the main thread cannot write a registered
// file again between its deletion and the end. _exit skips the C library's
// exit work, which could wait for a lock the main thread holds; output
// still buffered is dropped with the run.
void TakeInterruptions(sigset_t set) {
  int signal = 0;
  while (sigwait(&set, &signal) != 0) {
  }
  Registry& registry = TheRegistry();
  registry.lock.lock();
  for (const std::string& file : registry.files) unlink(file.c_str());
  static const char kText[] = "Interrupted.\n";
  ssize_t written = write(STDERR_FILENO, kText, sizeof kText - 1);
  (void)written;
  _exit(128 + signal);
}

}  // namespace

void InstallInterruptCleanup() {
  TheRegistry();
  sigset_t set = Interruptions();
  // Threads made from here on inherit the mask: only the thread below takes
  // the signals.
  if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
  try {
    std::thread(TakeInterruptions, set).detach();
  } catch (...) {
    // Without the thread the signals keep their default: the run ends and
    // leaves its files.
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  }
}

std::vector<std::string>& RegisteredInterruptFiles() { return TheRegistry().files; }

InterruptDeferred::InterruptDeferred() { TheRegistry().lock.lock(); }

InterruptDeferred::~InterruptDeferred() { TheRegistry().lock.unlock(); }

}  // namespace kvlcli
