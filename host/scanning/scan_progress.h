// What scanning and the directory walk show and ask while they run. KVL
// drives its progress window through these; kvlcli shows nothing.
#pragma once

#include "plugin/kvl_plugin.h"

namespace kvl::scan {

// The part of a long operation over many files that the directory walk uses.
class WalkProgress {
 public:
  virtual ~WalkProgress() = default;
  virtual void SetFileText(const char* /*text*/) {}  // first status line
  virtual bool SkipRequested() { return false; }
  virtual bool CancelRequested() { return false; }
  virtual void ClearSkip() {}
};

class ScanProgress : public WalkProgress {
 public:
  // The window handed to ProbeAt, to which plug-ins send the progress
  // messages; null when there is none.
  virtual HWND Window() { return nullptr; }
  virtual void SetStepText(const char* /*text*/) {}  // second status line
  // Whether a step text given now would be shown; texts that would not are
  // not even built.
  virtual bool StepTextWanted() { return false; }
  // The lower bar: the handle's position against its size.
  virtual void ShowHandleProgress(ResourceHandle* /*handle*/) {}
};

}  // namespace kvl::scan
