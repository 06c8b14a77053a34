// The player engine: plays the playlist's current node through the wave
// output device on a playback thread with two device buffers, and chooses
// the next node when an item ends. All functions run on the window thread;
// the thread reports back only by posting PM_* messages to the window.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "host/player/player_engine_settings.h"
#include "plugin/kvl_plugin.h"

namespace kvl::player {

// What the engine needs of the playlist.
class PlayerPlaylist {
 public:
  virtual ~PlayerPlaylist() = default;
  virtual PlaylistNode* Current() const = 0;
  virtual void SetCurrent(PlaylistNode* node) = 0;
  virtual PlaylistNode* NodeAt(uint32_t index) const = 0;
  virtual uint32_t Count() const = 0;
  virtual int IndexOf(const PlaylistNode* node) const = 0;  // -1 when not in the list
};

enum class PlayState { Stopped, Playing, Paused };

// What the engine shows: the play window's slider, play button and
// displays, and the playlist window's state.
class PlayerView {
 public:
  virtual ~PlayerView() = default;
  virtual int SliderPosition() const = 0;
  virtual void SetSliderPosition(int pos) = 0;
  virtual void ShowPlayState(PlayState state) = 0;
  virtual void RefreshTime() = 0;
  virtual void Refresh() = 0;
  // The playlist window selects the node's row and scrolls it into view.
  virtual void ShowCurrentRow(PlaylistNode* /*node*/) {}
};

class PlayerEngine {
 public:
  PlayerEngine() = default;
  PlayerEngine(const PlayerEngine&) = delete;
  PlayerEngine& operator=(const PlayerEngine&) = delete;
  ~PlayerEngine() { Shutdown(); }

  // `window` receives the PM_* messages and owns the engine's messages.
  void Init(HWND window, PlayerPlaylist* playlist, PlayerView* view, PlaybackSettings* settings);
  void Shutdown();

  void Play(PlaylistNode* node);
  void Stop();
  void TogglePause();
  void Next();
  void Previous();
  void RequestSeek();
  // Take effect at the next Play; a warning tells so while playing.
  void SetDevice(int id);
  void SetBufferSize(uint32_t bytes);
  void SetPlaybackPriority(int priority);
  // PM_ITEM_END: Stop(), then Advance().
  void OnItemEnd();
  void Advance();

  bool Playing() const { return playing_; }
  bool Paused() const { return paused_; }
  PlayState State() const;
  int32_t CurrentPosition() const { return curPos_.load(); }
  void SetDragging(bool dragging) { dragging_.store(dragging); }
  bool Dragging() const { return dragging_.load(); }
  NodeStream* Stream() const { return stream_; }
  // The node whose stream is open (the playback thread reads it), null when
  // stopped. After a duplicate of it became current, it is not the current
  // node.
  PlaylistNode* PlayingNode() const { return stream_ != nullptr ? stream_->Node : nullptr; }

 private:
  struct Block {
    std::vector<BYTE> data;
    WAVEHDR header{};
  };

  static DWORD WINAPI ThreadMain(void* param);
  void ThreadLoop();
  void HandleSeekRequest(int32_t& newPos, bool& ended);
  void UpdateTime();
  int32_t AdvanceTime(int32_t elapsed);
  void AdoptBlockPosition(int32_t position);
  bool RefillBlock(Block& block, int32_t& newPos, bool& ended);
  void UnprepareBlocks();
  void MarkBlocksDone();
  // The device's driver sets the done flag from its own thread.
  static bool BlockDone(Block& block) {
    return (std::atomic_ref<DWORD>(block.header.dwFlags).load() & WHDR_DONE) != 0;
  }
  void DropQueuedMessages();
  void EndItem();
  void ShowState();
  void Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  HWND window_ = nullptr;
  PlayerPlaylist* playlist_ = nullptr;
  PlayerView* view_ = nullptr;
  PlaybackSettings* settings_ = nullptr;
  bool initialised_ = false;

  NodeStream* stream_ = nullptr;
  std::atomic<bool> playing_{false};
  std::atomic<bool> paused_{false};
  std::atomic<bool> dragging_{false};
  HWAVEOUT device_ = nullptr;
  Block blocks_[2];
  uint32_t bufferSize_ = 256 * 1024;
  std::atomic<int32_t> curPos_{0};
  std::atomic<int32_t> startTick_{-1};
  std::atomic<int32_t> seekRequest_{-1};
  std::atomic<int32_t> stopRequest_{0};
  std::atomic<bool> itemEnded_{false};  // set by the thread just before PM_ITEM_END
  // Held for each change of the playing time and of Paused, so that a pause
  // and the thread's time update never interleave.
  std::mutex timeLock_;
  HANDLE thread_ = nullptr;
  CRITICAL_SECTION lock_{};
};

}  // namespace kvl::player
