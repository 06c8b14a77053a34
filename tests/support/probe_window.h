// A window that stands in for the scanner's progress window: it records the
// status texts a plug-in sends during ProbeAt.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kvl::test {

class ProbeWindow {
 public:
  ProbeWindow();
  ~ProbeWindow();
  HWND Handle() const { return window_; }
  std::vector<std::string> texts;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND window_ = nullptr;
};

}  // namespace kvl::test
