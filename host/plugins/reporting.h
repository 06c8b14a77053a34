// Where the host core's messages go: message boxes in KVL, standard error
// in kvlcli. The texts are the same either way.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <string>

namespace kvl::host {

enum class Severity { Warning, Error };

class ReportSink {
 public:
  virtual ~ReportSink() = default;
  virtual void Show(Severity severity, const std::string& text) = 0;
};

// A message box with the caption "Kavrel", owned by the focus window.
class MessageBoxSink : public ReportSink {
 public:
  void Show(Severity severity, const std::string& text) override;
};

// Installs the sink (not owned); null restores the message boxes.
void SetReportSink(ReportSink* sink);
ReportSink& CurrentReportSink();

void ShowWarning(const std::string& text);

// Shows the calling thread's last error under the context line: a plug-in
// error code's text from `module`'s string table (KVL's own when null), or
// the system's message.
void ReportError(const std::string& context, HMODULE module);

// The text ReportError would show for `error`, without the context.
std::string ErrorText(DWORD error, HMODULE module);

// Shows a failure of the wave output device under the context line.
void ReportWaveError(MMRESULT code, const std::string& context);

// The last resort where a C++ exception would leave a window procedure, a
// thread or the program entry: call inside a catch handler. Shows "Not
// enough memory to complete the operation." for an allocation failure,
// otherwise "The operation stopped on an internal error." with the
// exception's text. Never throws.
void ReportCurrentException() noexcept;

// printf-style formatting for the program's message templates.
std::string Format(const char* format, ...);

}  // namespace kvl::host
