// The program's progress window seen through the progress interfaces of
// scanning, the directory walk and playlist files.
#pragma once

#include <windows.h>

#include <string>

#include "host/playlist_file/playlist_file.h"
#include "host/plugins/progress_pace.h"
#include "host/scanning/scan_progress.h"

namespace kvl::commands {

// Every status text repaints the window at once, which costs more than
// scanning a small file. So over a folder of small files the first line
// shows a new path only when the previous one has been visible for a
// while; a text held back is shown at the next poll once it is due, so the
// line never stays behind for long. The lower bar follows the block loop
// at the same pace, so a fast scan does not ask the member for its
// position and size and repaint the bar for every block. Skip and Cancel
// are read at every poll, but the window's messages are handled only every
// few milliseconds: a click waits that long at most.
class WindowScanProgress : public scan::ScanProgress {
 public:
  HWND Window() override;
  void SetFileText(const char* text) override;
  void SetStepText(const char* text) override;
  bool StepTextWanted() override;
  void ShowHandleProgress(ResourceHandle* handle) override;
  bool SkipRequested() override;
  bool CancelRequested() override;
  void ClearSkip() override;

 private:
  void ShowHeldFileText();

  host::Pace throttle_;
  host::Pace fileThrottle_;
  host::Pace barThrottle_;
  host::Pace pollThrottle_{10};
  std::string heldFileText_;
  bool fileTextHeld_ = false;
};

// A playlist line costs far less than painting the window, so texts and
// the bar are shown at most every 100 ms and the window's messages are
// handled every 50 ms; Skip and Cancel are still read at every line.
class WindowPlaylistFileProgress : public zpl::PlaylistFileProgress {
 public:
  void SetFileText(const char* text) override;
  void SetStepText(const char* text) override;
  void SetBar(DWORD done, DWORD total) override;
  bool SkipRequested() override;
  bool CancelRequested() override;
  // The user asked to skip or cancel while the file was read or written.
  bool Interrupted() const { return interrupted_; }

 private:
  bool Poll(bool (*handleAndRead)(), bool (*flag)());

  host::Pace throttle_;
  host::Pace barThrottle_;
  host::Pace pollThrottle_{50};
  bool interrupted_ = false;
};

}  // namespace kvl::commands
