/*
 * Shows reports in Windows message boxes and turns wave output device error codes into readable
 * text under a context line.
 */
#include "host/plugins/system_reports.h"

namespace kvl::host {

namespace {

constexpr const char* kCaption = "Kavrel";

}  // namespace

void MessageBoxSink::Show(Severity severity, const std::string& text) {
  UINT icon = severity == Severity::Warning ? MB_ICONWARNING : MB_ICONERROR;
  MessageBoxA(GetFocus(), text.c_str(), kCaption, MB_OK | icon);
}

ReportSink& SystemReportSink() {
  static MessageBoxSink boxes;
  return boxes;
}

void ReportWaveError(MMRESULT code, const std::string& context) {
  char text[256] = {};
  waveOutGetErrorTextA(code, text, sizeof text);
  // An empty context shows the device's text alone; otherwise the text follows the context on a
  // new line.
  CurrentReportSink().Show(Severity::Error, context.empty() ? std::string(text) : context + "\n" + text);
}

}  // namespace kvl::host
