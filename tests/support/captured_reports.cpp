/*
 * Collects each host report into texts and severities, which Show keeps equal in length;
 * construction installs it as the sink and remembers the previous one, which destruction restores.
 */
#include "tests/support/captured_reports.h"

namespace kvl::test {

CapturedReports::CapturedReports() : previous_(&host::CurrentReportSink()) { host::SetReportSink(this); }

CapturedReports::~CapturedReports() { host::SetReportSink(previous_); }

void CapturedReports::Show(host::Severity severity, const std::string& text) {
  texts.push_back(text);
  severities.push_back(severity);
}

void CapturedReports::Clear() {
  texts.clear();
  severities.clear();
}

std::vector<std::string> CapturedReports::Of(host::Severity severity) const {
  std::vector<std::string> chosen;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (severities[i] == severity) chosen.push_back(texts[i]);
  }
  return chosen;
}

}  // namespace kvl::test
