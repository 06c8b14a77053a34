// The host's warnings and errors kept for the test instead of shown in
// message boxes: installed as the host's report sink while it lives.
#pragma once

#include <string>
#include <vector>

#include "host/plugins/reporting.h"

namespace kvl::test {

class CapturedReports : public host::ReportSink {
 public:
  CapturedReports();
  ~CapturedReports() override;
  CapturedReports(const CapturedReports&) = delete;
  CapturedReports& operator=(const CapturedReports&) = delete;

  void Show(host::Severity severity, const std::string& text) override;

  std::vector<std::string> Warnings() const { return Of(host::Severity::Warning); }
  std::vector<std::string> Errors() const { return Of(host::Severity::Error); }
  void Clear();

  std::vector<std::string> texts;  // every report, in order
  std::vector<host::Severity> severities;  // the severity of each text

 private:
  std::vector<std::string> Of(host::Severity severity) const;
  host::ReportSink* previous_;
};

}  // namespace kvl::test
