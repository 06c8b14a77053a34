// Reads the InfoBox slot's texts without a dialog: a message-only window
// that carries the frame's text property is given as the owner, and the
// WM_COPYDATA the slot sends it is kept (plugins/audio/frame/info_box.h).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kvl::test {

struct InfoBoxText {
  bool warning = false;  // the warning the slot would show, not its fields
  std::string text;
};

class InfoBoxReader {
 public:
  InfoBoxReader();
  ~InfoBoxReader();
  InfoBoxReader(const InfoBoxReader&) = delete;
  InfoBoxReader& operator=(const InfoBoxReader&) = delete;

  HWND Owner() const { return window_; }
  // The texts received since the last call.
  std::vector<InfoBoxText> Take();

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
  std::vector<InfoBoxText> texts_;
};

}  // namespace kvl::test
