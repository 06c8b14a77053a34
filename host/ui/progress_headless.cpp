// No progress window where there are no windows: every operation runs as
// on Windows when none is open, where the flags read as clear.
#include "host/ui/progress.h"

namespace kvl::ui {

void SetProgressResources(HINSTANCE) {}
HINSTANCE ProgressResources() { return nullptr; }
void FollowProgressEasyMove(const bool*) {}
HWND OpenProgress(HWND, int, const char*) { return nullptr; }
void CloseProgress() {}
HWND ProgressWindow() { return nullptr; }
bool SkipRequested() { return false; }
bool CancelRequested() { return false; }
bool SkipFlag() { return false; }
bool CancelFlag() { return false; }
void ClearSkip() {}
void RequestSkip() {}
void RequestCancel() {}
void EnableProgressCancel(bool) {}
void SetTopLine(const char*) {}
void SetStatus1(const char*) {}
void SetStatus2(const char*) {}
void SetUpperBar(DWORD, DWORD) {}
void SetLowerBar(DWORD, DWORD) {}
void SetLowerBarFromHandle(ResourceHandle*) {}
HWND ShowWait(HWND, const char*, const char*) { return nullptr; }
void CloseWait(HWND) {}

}  // namespace kvl::ui
