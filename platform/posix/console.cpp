/*
 * Console checks and standard-output setup on POSIX: a terminal test, the raw stdout descriptor
 * and ignored SIGPIPE.
 */
#include "platform/console.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>

namespace kvl::platform {

bool IsTerminal(StandardStream stream) {
  return isatty(stream == StandardStream::kOutput ? STDOUT_FILENO : STDERR_FILENO) != 0;
}

FileHandle BinaryStandardOutput() {
  // Flushing first keeps text already buffered by stdio ahead of bytes written straight to the
  // descriptor.
  std::fflush(stdout);
  return STDOUT_FILENO;
}

void FailWritesToClosedPipes() { signal(SIGPIPE, SIG_IGN); }

}  // namespace kvl::platform
