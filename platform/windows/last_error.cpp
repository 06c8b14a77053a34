/*
 * Thin wrappers over the Win32 thread error value. They read and set it, map the portable
 * SystemError values to Win32 codes, and turn a code into the system's message text.
 */
#include "platform/last_error.h"

#include <windows.h>

namespace kvl::platform {

uint32_t LastError() { return GetLastError(); }

void SetLastErrorCode(uint32_t code) { SetLastError(code); }

uint32_t CodeOf(SystemError error) {
  switch (error) {
    case SystemError::kNone: return ERROR_SUCCESS;
    case SystemError::kOutOfMemory: return ERROR_NOT_ENOUGH_MEMORY;
    case SystemError::kInvalidData: return ERROR_INVALID_DATA;
    case SystemError::kDiskFull: return ERROR_HANDLE_DISK_FULL;
    case SystemError::kEndOfFile: return ERROR_HANDLE_EOF;
    case SystemError::kPathNotFound: return ERROR_PATH_NOT_FOUND;
    case SystemError::kNegativeSeek: return ERROR_NEGATIVE_SEEK;
    case SystemError::kFileTooLarge: return ERROR_FILE_TOO_LARGE;
    case SystemError::kInvalidHandle: return ERROR_INVALID_HANDLE;
  }
  // Reached only for a value outside the listed enumerators, which is then reported as invalid
  // data.
  return ERROR_INVALID_DATA;
}

std::string SystemErrorText(uint32_t code) {
  // Zero-filled so that a failed FormatMessageA, which returns 0, leaves an empty string.
  char text[501] = {};
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                           sizeof text, nullptr);
  // The system's messages end in a line break.
  while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r')) text[--n] = '\0';
  // Trailing line breaks were cut above, so the text ends at its last printable character.
  return text;
}

}  // namespace kvl::platform
