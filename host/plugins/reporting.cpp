#include "host/plugins/reporting.h"

#include <mmsystem.h>

#include <cstdarg>
#include <cstdio>
#include <exception>
#include <new>

#include "plugin/kvl_errors.h"

namespace kvl::host {

namespace {

constexpr const char* kCaption = "Kavrel";
constexpr int kMaxMessage = 500;

MessageBoxSink g_messageBoxes;
ReportSink* g_sink = nullptr;

std::string WithContext(const std::string& context, const std::string& text) {
  return context.empty() ? text : context + "\n" + text;
}

}  // namespace

void MessageBoxSink::Show(Severity severity, const std::string& text) {
  UINT icon = severity == Severity::Warning ? MB_ICONWARNING : MB_ICONERROR;
  MessageBoxA(GetFocus(), text.c_str(), kCaption, MB_OK | icon);
}

void SetReportSink(ReportSink* sink) { g_sink = sink; }

ReportSink& CurrentReportSink() { return g_sink != nullptr ? *g_sink : g_messageBoxes; }

void ShowWarning(const std::string& text) { CurrentReportSink().Show(Severity::Warning, text); }

std::string ErrorText(DWORD error, HMODULE module) {
  char text[kMaxMessage + 1] = {};
  if (KVL_IS_PLUGIN_ERROR(error)) {
    HINSTANCE source = module != nullptr ? module : GetModuleHandleA(nullptr);
    LoadStringA(source, static_cast<UINT>(KVL_PLUGIN_ERROR_ID(error)), text, sizeof text);
  } else {
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             error, 0, text, sizeof text, nullptr);
    // The system's messages end in a line break; the box needs none.
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r')) text[--n] = '\0';
  }
  if (text[0] == '\0') return "No error message available.";
  return text;
}

void ReportError(const std::string& context, HMODULE module) {
  DWORD error = GetLastError();
  CurrentReportSink().Show(Severity::Error, WithContext(context, ErrorText(error, module)));
}

void ReportCurrentException() noexcept {
  try {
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

void ReportWaveError(MMRESULT code, const std::string& context) {
  char text[256] = {};
  waveOutGetErrorTextA(code, text, sizeof text);
  CurrentReportSink().Show(Severity::Error, WithContext(context, text));
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string result(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(result.data(), result.size() + 1, format, args);
  va_end(args);
  return result;
}

}  // namespace kvl::host
