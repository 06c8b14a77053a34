/*
 * Console checks and standard-output setup on Windows; a terminal counts only as a character
 * device that also has a console mode.
 */
#include "platform/console.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace kvl::platform {

bool IsTerminal(StandardStream stream) {
  HANDLE handle = GetStdHandle(stream == StandardStream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode);
}

FileHandle BinaryStandardOutput() {
  std::fflush(stdout);
  // Binary mode stops the C runtime from turning "\n" into CRLF; flushing first keeps text already
  // buffered ahead of the raw bytes.
  _setmode(_fileno(stdout), _O_BINARY);
  return reinterpret_cast<FileHandle>(GetStdHandle(STD_OUTPUT_HANDLE));
}

// Windows reports a closed pipe as a failed write already.
void FailWritesToClosedPipes() {}

}  // namespace kvl::platform
