// Where the host core's messages go: message boxes in KVL, standard error
// in kvlcli and wherever there are no windows. The texts are the same
// either way.
#pragma once

#include <cstdint>
#include <string>

namespace kvl::host {

enum class Severity { Warning, Error };

class ReportSink {
 public:
  virtual ~ReportSink() = default;
  virtual void Show(Severity severity, const std::string& text) = 0;
};

// Prints each message on standard error.
class StderrSink : public ReportSink {
 public:
  void Show(Severity severity, const std::string& text) override;
};

// The system's own sink, current when none is installed: message boxes
// with the caption "Kavrel" on Windows (system_reports.h), standard error
// elsewhere.
ReportSink& SystemReportSink();

// Installs the sink (not owned); null restores the system's.
void SetReportSink(ReportSink* sink);
ReportSink& CurrentReportSink();

void ShowWarning(const std::string& text);

// Shows the calling thread's last error under the context line: a plug-in
// error code's text from `module`'s messages (the program's own when null),
// or the system's message.
void ReportError(const std::string& context, void* module);

// The text ReportError would show for `error`, without the context.
std::string ErrorText(uint32_t error, void* module);

// The last resort where a C++ exception would leave a window procedure, a
// thread or the program entry: call inside a catch handler. Shows "Not
// enough memory to complete the operation." for an allocation failure,
// otherwise "The operation stopped on an internal error." with the
// exception's text. Never throws.
void ReportCurrentException() noexcept;

// printf-style formatting for the program's message templates.
std::string Format(const char* format, ...);

}  // namespace kvl::host
