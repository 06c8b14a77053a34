// The Windows side of reporting: the message boxes, and the wave output
// device's errors.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <string>

#include "host/plugins/reporting.h"

namespace kvl::host {

// A message box with the caption "Kavrel", owned by the focus window.
class MessageBoxSink : public ReportSink {
 public:
  void Show(Severity severity, const std::string& text) override;
};

// Shows a failure of the wave output device under the context line.
void ReportWaveError(MMRESULT code, const std::string& context);

}  // namespace kvl::host
