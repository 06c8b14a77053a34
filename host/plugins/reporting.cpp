/*
 * Sends every message to the installed sink, or to the system's sink when none is installed, and
 * builds the error texts. Plug-in error codes are looked up in the module's messages and other
 * codes in the system's, both limited to 500 characters.
 */
#include "host/plugins/reporting.h"

#include <cstdarg>
#include <cstdio>
#include <exception>
#include <new>

#include "platform/last_error.h"
#include "platform/library.h"
#include "plugin/kvl_errors.h"

namespace kvl::host {

namespace {

constexpr size_t kMaxMessage = 500;

// This is read on every report, so a new sink takes effect from the next message.
ReportSink* g_sink = nullptr;

std::string WithContext(const std::string& context, const std::string& text) {
  // The context goes on its own line above the error text.
  return context.empty() ? text : context + "\n" + text;
}

}  // namespace

void StderrSink::Show(Severity, const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
}

void SetReportSink(ReportSink* sink) { g_sink = sink; }

ReportSink& CurrentReportSink() { return g_sink != nullptr ? *g_sink : SystemReportSink(); }

void ShowWarning(const std::string& text) { CurrentReportSink().Show(Severity::Warning, text); }

std::string ErrorText(uint32_t error, void* module) {
  std::string text = KVL_IS_PLUGIN_ERROR(error)
                         ? platform::LibraryMessage(module, static_cast<unsigned>(KVL_PLUGIN_ERROR_ID(error)), kMaxMessage)
                         : platform::SystemErrorText(error).substr(0, kMaxMessage);
  // An empty lookup result is replaced so that the message never shows just the context.
  if (text.empty()) return "No error message available.";
  return text;
}

void ReportError(const std::string& context, void* module) {
  // The last error is read first, before any later call can overwrite it.
  uint32_t error = platform::LastError();
  CurrentReportSink().Show(Severity::Error, WithContext(context, ErrorText(error, module)));
}

void ReportCurrentException() noexcept {
  try {
    // Rethrowing the current exception sorts it by type. The outer catch swallows anything thrown
    // while the message is shown, which keeps the noexcept promise.
    try {
      throw;
    } catch (const std::bad_alloc&) {
      CurrentReportSink().Show(Severity::Error, "Not enough memory to complete the operation.");
    } catch (const std::exception& e) {
      CurrentReportSink().Show(Severity::Error,
                               std::string("The operation stopped on an internal error.\n") + e.what());
    } catch (...) {
      CurrentReportSink().Show(Severity::Error, "The operation stopped on an internal error.");
    }
  } catch (...) {
  }
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // The first pass, with a null buffer, only measures the text. It uses a copy because a va_list
  // cannot be reused after vsnprintf has consumed it. A negative result gives an empty string.
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string result(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  // Passing size() + 1 lets vsnprintf write its terminator into the string's own terminator slot.
  if (n > 0) std::vsnprintf(result.data(), result.size() + 1, format, args);
  va_end(args);
  return result;
}

}  // namespace kvl::host
