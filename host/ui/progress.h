// The program's one modeless progress window, polled by long operations on
// the window thread, and the "Wait" window shown while sorting. Where there
// are no windows (progress_headless.cpp) none is ever open: the operations
// run as on Windows without a window.
#pragma once

#include "plugin/kvl_plugin.h"

namespace kvl::ui {

// Dialog kinds, by template: "SimpleProgress", "ProgressDialog",
// "ProgressDialog2", "DoubleProgressDialog".
enum ProgressKind : int {
  kSimpleProgress = 0,
  kProgressDialog = 1,
  kProgressDialogWithSkip = 2,
  kDoubleProgressDialog = 3,
};

// Where the dialog templates live (the program's module unless set).
void SetProgressResources(HINSTANCE instance);
HINSTANCE ProgressResources();
// Follows the program's EasyMove setting (drag the window by pressing
// anywhere on it) from now on: the value is read at each press, so a change
// made while a window is open applies at once. Null: the default, on.
void FollowProgressEasyMove(const bool* setting);

// Returns the open window unchanged when there is one; otherwise clears
// both flags and creates the window of the kind (null for an unknown kind).
HWND OpenProgress(HWND owner, int kind, const char* caption);
void CloseProgress();
HWND ProgressWindow();  // null when none is open

// Handle one pending message of the window and report the flag; false when
// no window is open.
bool SkipRequested();
bool CancelRequested();
// The flags as they stand, without handling the window's pending messages.
bool SkipFlag();
bool CancelFlag();
void ClearSkip();
void RequestSkip();
void RequestCancel();

// Enables or disables the window's Cancel button (clearing the playlist
// cannot be cancelled).
void EnableProgressCancel(bool enable);

// Controls 1080, 1032 and 1033; repainted at once; nothing when closed.
void SetTopLine(const char* text);
void SetStatus1(const char* text);
void SetStatus2(const char* text);

// Bars 1081 (upper) and 1009 (lower) with their percent labels.
void SetUpperBar(DWORD done, DWORD total);
void SetLowerBar(DWORD done, DWORD total);
// SetLowerBar(Tell, GetSize) of the handle, through its own plug-in.
void SetLowerBarFromHandle(ResourceHandle* handle);

// Creates and shows the modeless "Wait" dialog centred on its owner; the
// caller destroys it with CloseWait (or DestroyWindow).
HWND ShowWait(HWND owner, const char* caption, const char* text);
void CloseWait(HWND wait);

}  // namespace kvl::ui
