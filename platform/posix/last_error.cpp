#include "platform/last_error.h"

#include <cerrno>
#include <cstring>

namespace kvl::platform {

// errno is the thread's last error, shared by the program and every library
// it loads; plug-in error codes (bit 29 set) lie far above the system's.
uint32_t LastError() { return static_cast<uint32_t>(errno); }

void SetLastErrorCode(uint32_t code) { errno = static_cast<int>(code); }

uint32_t CodeOf(SystemError error) {
  switch (error) {
    case SystemError::kNone: return 0;
    case SystemError::kOutOfMemory: return ENOMEM;
    case SystemError::kInvalidData: return EILSEQ;
    case SystemError::kDiskFull: return ENOSPC;
    case SystemError::kEndOfFile: return ENODATA;
    case SystemError::kPathNotFound: return ENOENT;
    case SystemError::kNegativeSeek: return EINVAL;
    case SystemError::kFileTooLarge: return EFBIG;
    case SystemError::kInvalidHandle: return EBADF;
  }
  return EILSEQ;
}

std::string SystemErrorText(uint32_t code) {
  if (code == 0) return {};
  char buffer[256] = {};
  // The GNU strerror_r returns its text; the POSIX one fills the buffer.
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
  return strerror_r(static_cast<int>(code), buffer, sizeof buffer);
#else
  if (strerror_r(static_cast<int>(code), buffer, sizeof buffer) != 0) return {};
  return buffer;
#endif
}

}  // namespace kvl::platform
