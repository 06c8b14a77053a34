#include "host/plugins/reporting.h"

namespace kvl::host {

// Without windows, messages go to standard error.
ReportSink& SystemReportSink() {
  static StderrSink stderrSink;
  return stderrSink;
}

}  // namespace kvl::host
