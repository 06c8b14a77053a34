// Drives the progress window from the rounds that add a file: a resource
// that lists more than one entry opens a "ProgressDialog" captioned
// "Adding files from resource" unless a progress window is already open.
// The window stays open; the command that started the work closes it.
#pragma once

#include <windows.h>

#include "host/plugins/probe_rounds.h"

namespace kvl::ui {

class WindowProbeProgress : public kvl::host::ProbeProgress {
 public:
  explicit WindowProbeProgress(HWND owner) : owner_(owner) {}
  void BeginResource(const char* path, DWORD entries) override;
  void BeginEntry(const char* name) override;
  void EntryDone(DWORD done, DWORD total) override;
  bool SkipRequested() override;
  bool CancelRequested() override;

 private:
  HWND owner_;
};

}  // namespace kvl::ui
