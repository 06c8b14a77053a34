// The "Playback" page: wave output device, playback buffer, process
// priority class and the two threads' priorities.
#pragma once

#include "host/player/options/options_page.h"

namespace kvl::player::options {

// The seven thread priorities of the two radio groups, in their order.
inline constexpr int kThreadPriorities[] = {-15, -2, -1, 0, 1, 2, 15};

// Slider 1030's positions from and to the process priority class.
int ClassPosition(DWORD priorityClass);
DWORD PositionClass(int position);

class PlaybackPage : public OptionsPage {
 public:
  using OptionsPage::OptionsPage;

 protected:
  void Init() override;
  void Command(int id, int code) override;
  void Scroll(HWND slider) override;
  void Apply() override;

 private:
  void FillDevices();
  void ShowMemory(int kilobytes);
  void SelectPriority(int firstId, int priority);
  int CheckedPriority(int firstId) const;
  void Defaults();
};

}  // namespace kvl::player::options
