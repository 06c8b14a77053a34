#include "host/commands/window_progress.h"

#include "host/saving/progress.h"

namespace kvl::commands {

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
void WindowPlaylistFileProgress::SetBar(DWORD done, DWORD total) {
  if (done == total || barThrottle_.Due()) saving::SetLowerBar(done, total);
}
bool WindowPlaylistFileProgress::Poll(bool (*handleAndRead)(), bool (*flag)()) {
  if (pollThrottle_.Due() ? handleAndRead() : flag()) interrupted_ = true;
  return interrupted_;
}
bool WindowPlaylistFileProgress::SkipRequested() { return Poll(saving::SkipRequested, saving::SkipFlag); }
bool WindowPlaylistFileProgress::CancelRequested() { return Poll(saving::CancelRequested, saving::CancelFlag); }

}  // namespace kvl::commands
