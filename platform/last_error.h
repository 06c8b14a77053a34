// The calling thread's last error: how a failing plug-in slot tells the
// host why (a plug-in error code, plugin/kvl_errors.h, or the system's own
// code), and the system's text for a code.
#pragma once

#include <cstdint>
#include <string>

namespace kvl::platform {

uint32_t LastError();
void SetLastErrorCode(uint32_t code);

// The system's codes the program sets itself.
enum class SystemError { kNone, kOutOfMemory, kInvalidData, kDiskFull, kEndOfFile, kPathNotFound, kNegativeSeek,
                         kFileTooLarge, kInvalidHandle };
uint32_t CodeOf(SystemError error);
inline void SetLastErrorCode(SystemError error) { SetLastErrorCode(CodeOf(error)); }

// The system's message for `code` without a trailing line break; empty when
// it has none.
std::string SystemErrorText(uint32_t code);

// Keeps the last error of the scope's start and puts it back at its end.
class KeepLastError {
 public:
  KeepLastError() : code_(LastError()) {}
  ~KeepLastError() { SetLastErrorCode(code_); }
  KeepLastError(const KeepLastError&) = delete;
  KeepLastError& operator=(const KeepLastError&) = delete;

 private:
  uint32_t code_;
};

}  // namespace kvl::platform
