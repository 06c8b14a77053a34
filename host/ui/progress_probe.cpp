/*
 * Forwards each probing round to the shared progress window: the resource path and entry names go
 * to the two status lines, and entry counts go to the lower bar.
 */
#include "host/ui/progress_probe.h"

#include "host/ui/progress.h"

namespace kvl::ui {

void WindowProbeProgress::BeginResource(const char* path, DWORD entries) {
  // A single entry adds without a window; every setter below is then a no-op because none is open.
  if (entries > 1 && ProgressWindow() == nullptr) {
    OpenProgress(owner_, kProgressDialog, "Adding files from resource");
  }
  SetStatus1(path);
  SetLowerBar(0, entries);
}

void WindowProbeProgress::BeginEntry(const char* name) { SetStatus2(name); }

void WindowProbeProgress::EntryDone(DWORD done, DWORD total) { SetLowerBar(done, total); }

bool WindowProbeProgress::SkipRequested() { return kvl::ui::SkipRequested(); }

bool WindowProbeProgress::CancelRequested() { return kvl::ui::CancelRequested(); }

}  // namespace kvl::ui
