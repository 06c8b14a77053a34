/*
 * Adapts the progress window to the scan and playlist-file progress interfaces. Texts, the bar and
 * message handling each wait for their own host::Pace. The scan adapter holds the newest file text
 * and paints it either at once or at a later Skip or Cancel poll, once its pace is due. The
 * playlist adapter latches any Skip or Cancel into interrupted_.
 */
#include "host/commands/window_progress.h"

#include "host/ui/progress.h"

namespace kvl::commands {

HWND WindowScanProgress::Window() { return ui::ProgressWindow(); }
void WindowScanProgress::SetFileText(const char* text) {
  // A null text is held as empty, so the later c_str() always has a string to show.
  heldFileText_ = text != nullptr ? text : "";
  fileTextHeld_ = true;
  ShowHeldFileText();
}
void WindowScanProgress::ShowHeldFileText() {
  if (!fileTextHeld_ || !fileThrottle_.Due()) return;
  ui::SetStatus1(heldFileText_.c_str());
  fileTextHeld_ = false;
}
void WindowScanProgress::SetStepText(const char* text) {
  if (throttle_.Due()) ui::SetStatus2(text);
}
bool WindowScanProgress::StepTextWanted() { return throttle_.WouldBeDue(); }
void WindowScanProgress::ShowHandleProgress(ResourceHandle* handle) {
  if (barThrottle_.Due()) ui::SetLowerBarFromHandle(handle);
}
bool WindowScanProgress::SkipRequested() {
  ShowHeldFileText();
  // Between due polls the stored flag is read, and the window's messages are not handled.
  return pollThrottle_.Due() ? ui::SkipRequested() : ui::SkipFlag();
}
bool WindowScanProgress::CancelRequested() {
  ShowHeldFileText();
  return pollThrottle_.Due() ? ui::CancelRequested() : ui::CancelFlag();
}
void WindowScanProgress::ClearSkip() { ui::ClearSkip(); }

void WindowPlaylistFileProgress::SetFileText(const char* text) { ui::SetStatus1(text); }
void WindowPlaylistFileProgress::SetStepText(const char* text) {
  if (throttle_.Due()) ui::SetStatus2(text);
}
void WindowPlaylistFileProgress::SetBar(DWORD done, DWORD total) {
  // done == total bypasses the pace so the final position is always painted, e.g. 100 of 100.
  if (done == total || barThrottle_.Due()) ui::SetLowerBar(done, total);
}
bool WindowPlaylistFileProgress::Poll(bool (*handleAndRead)(), bool (*flag)()) {
  // Once set, interrupted_ stays true here, so a later false read does not clear it.
  if (pollThrottle_.Due() ? handleAndRead() : flag()) interrupted_ = true;
  return interrupted_;
}
bool WindowPlaylistFileProgress::SkipRequested() { return Poll(ui::SkipRequested, ui::SkipFlag); }
bool WindowPlaylistFileProgress::CancelRequested() { return Poll(ui::CancelRequested, ui::CancelFlag); }

}  // namespace kvl::commands
