#include "host/commands/window_progress.h"

#include "host/saving/progress.h"

namespace kvl::commands {

bool StepTextThrottle::Due() {
  DWORD now = GetTickCount();
  if (shown_ && now - last_ < interval_) return false;
  shown_ = true;
  last_ = now;
  return true;
}

bool StepTextThrottle::WouldBeDue() const { return !shown_ || GetTickCount() - last_ >= interval_; }

HWND WindowScanProgress::Window() { return saving::ProgressWindow(); }
void WindowScanProgress::SetFileText(const char* text) {
  heldFileText_ = text != nullptr ? text : "";
  fileTextHeld_ = true;
  ShowHeldFileText();
}
void WindowScanProgress::ShowHeldFileText() {
  if (!fileTextHeld_ || !fileThrottle_.Due()) return;
  saving::SetStatus1(heldFileText_.c_str());
  fileTextHeld_ = false;
}
void WindowScanProgress::SetStepText(const char* text) {
  if (throttle_.Due()) saving::SetStatus2(text);
}
bool WindowScanProgress::StepTextWanted() { return throttle_.WouldBeDue(); }
void WindowScanProgress::ShowHandleProgress(ResourceHandle* handle) {
  if (barThrottle_.Due()) saving::SetLowerBarFromHandle(handle);
}
bool WindowScanProgress::SkipRequested() {
  ShowHeldFileText();
  return pollThrottle_.Due() ? saving::SkipRequested() : saving::SkipFlag();
}
bool WindowScanProgress::CancelRequested() {
  ShowHeldFileText();
  return pollThrottle_.Due() ? saving::CancelRequested() : saving::CancelFlag();
}
void WindowScanProgress::ClearSkip() { saving::ClearSkip(); }

void WindowPlaylistFileProgress::SetFileText(const char* text) { saving::SetStatus1(text); }
void WindowPlaylistFileProgress::SetStepText(const char* text) {
  if (throttle_.Due()) saving::SetStatus2(text);
}
void WindowPlaylistFileProgress::SetBar(DWORD done, DWORD total) { saving::SetLowerBar(done, total); }
bool WindowPlaylistFileProgress::SkipRequested() {
  if (saving::SkipRequested()) interrupted_ = true;
  return interrupted_;
}
bool WindowPlaylistFileProgress::CancelRequested() {
  if (saving::CancelRequested()) interrupted_ = true;
  return interrupted_;
}

}  // namespace kvl::commands
