// Shared pieces of the player's Windows tests: test items played through
// the TESTPCM test plug-in and the plain-file plug-in, a playlist, a view
// that records what the engine shows, and the file that ALSA's default
// device writes under the tests' Wine environment.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/player/player_engine.h"
#include "tests/support/windows_test_support.h"

namespace kvl::player::test {

struct PcmSpec {
  uint32_t rate = 44100;
  uint16_t channels = 2;
  uint16_t bits = 16;
  uint32_t BytesPerSecond() const { return rate * channels * (bits / 8); }
};

// PCM of `ms` milliseconds whose bytes differ from frame to frame and that
// holds no silent sample.
std::vector<uint8_t> TestPcm(const PcmSpec& wanted, uint32_t ms);
// A TESTPCM file holding that PCM.
std::vector<uint8_t> TestPcmFile(const PcmSpec& wanted, const std::vector<uint8_t>& pcm);

// A file in the build tree (KVL_BUILD) as a Windows path, where the window
// tests keep their pictures; empty without KVL_BUILD.
std::string BuildDirFile(const std::string& name);

class TestPlaylist : public PlayerPlaylist {
 public:
  ~TestPlaylist() override;
  void Append(PlaylistNode* node);
  PlaylistNode* Current() const override { return current_; }
  void SetCurrent(PlaylistNode* node) override { current_ = node; }
  PlaylistNode* NodeAt(uint32_t index) const override;
  uint32_t Count() const override { return static_cast<uint32_t>(nodes_.size()); }
  int IndexOf(const PlaylistNode* node) const override;

 private:
  std::vector<PlaylistNode*> nodes_;
  PlaylistNode* current_ = nullptr;
};

class RecordingView : public PlayerView {
 public:
  int SliderPosition() const override { return slider; }
  void SetSliderPosition(int pos) override { slider = pos; }
  void ShowPlayState(PlayState state) override { states.push_back(state); }
  void RefreshTime() override {}
  void Refresh() override { ++refreshes; }
  void ShowCurrentRow(PlaylistNode* node) override { played.push_back(node); }

  int slider = 0;
  int refreshes = 0;
  std::vector<PlayState> states;
  // Every node the engine made current and showed: each Play, and Next or
  // Previous while stopped.
  std::vector<PlaylistNode*> played;
};

// A message-only window that hands the playback thread's messages to the
// engine as the play window does, and records positions and ticks.
class EngineWindow {
 public:
  EngineWindow();
  ~EngineWindow();
  HWND Handle() const { return window_; }
  void Attach(PlayerEngine* engine, RecordingView* view) {
    engine_ = engine;
    view_ = view;
  }
  // Dispatches messages until `done` holds or `timeoutMs` pass; false on timeout.
  bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);
  void PumpFor(DWORD ms);

  std::vector<int32_t> positions;
  int pausedTicks = 0;
  int itemEnds = 0;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND window_ = nullptr;
  PlayerEngine* engine_ = nullptr;
  RecordingView* view_ = nullptr;
};

// The raw samples ALSA's default device wrote (the file named by
// KVL_ALSA_CAPTURE); empty when the variable is not set.
std::string CapturePath();
std::vector<uint8_t> ReadCapture();

// The samples without the frames that are silence (0 for 16 bits, 0x80
// for 8 bits in every channel).
std::vector<uint8_t> WithoutSilence(const std::vector<uint8_t>& samples, const PcmSpec& wanted);

// Whether `part` equals the first part.size() bytes of `whole`.
bool IsPrefix(const std::vector<uint8_t>& part, const std::vector<uint8_t>& whole);

}  // namespace kvl::player::test
