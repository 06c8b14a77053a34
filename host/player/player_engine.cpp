#include "host/player/player_engine.h"

#include <algorithm>
#include <cstdlib>

#include "host/player/player_messages.h"
#include "host/player/slider_scale.h"
#include "host/plugins/node_opening.h"
#include "host/plugins/node_stream.h"
#include "host/plugins/reporting.h"
#include "host/plugins/system_reports.h"

namespace kvl::player {

namespace {

int32_t Now() { return static_cast<int32_t>(timeGetTime()); }

// The report sink shows a message box owned by the focus window (KVL) or
// writes to standard error (kvlcli).
void ShowMessage(const char* text, host::Severity severity) {
  host::CurrentReportSink().Show(severity, text);
}

// The node's SeekTime slot, read once: a plug-in may rewrite its slots
// when it opens another stream, so the value checked is the value called.
AudioSeekTimeSlot SeekSlot(const PlaylistNode* node) {
  if (node == nullptr || node->AudioPlugin == nullptr) return nullptr;
  return *static_cast<AudioSeekTimeSlot volatile*>(&node->AudioPlugin->SeekTime);
}

}  // namespace

void PlayerEngine::Init(HWND window, PlayerPlaylist* playlist, PlayerView* view,
                        PlaybackSettings* settings) {
  window_ = window;
  playlist_ = playlist;
  view_ = view;
  settings_ = settings;
  std::srand(GetTickCount() % 0x7FFF);
  curPos_ = 0;
  startTick_ = -1;
  seekRequest_ = -1;
  playing_ = false;
  paused_ = false;
  thread_ = nullptr;
  stream_ = nullptr;
  InitializeCriticalSection(&lock_);
  initialised_ = true;
}

void PlayerEngine::Shutdown() {
  if (!initialised_) return;
  Stop();
  DeleteCriticalSection(&lock_);
  initialised_ = false;
}

PlayState PlayerEngine::State() const {
  if (!playing_) return PlayState::Stopped;
  return paused_ ? PlayState::Paused : PlayState::Playing;
}

void PlayerEngine::ShowState() {
  if (view_ != nullptr) view_->ShowPlayState(State());
}

void PlayerEngine::Post(UINT message, WPARAM wParam, LPARAM lParam) {
  PostMessageA(window_, message, wParam, lParam);
}

void PlayerEngine::Play(PlaylistNode* node) {
  if (node == nullptr) return;
  if (playing_) Stop();
  playlist_->SetCurrent(node);
  view_->ShowCurrentRow(node);
  AudioFilePlugin* audio = node->AudioPlugin;
  if (node->Time == kUnknownTime && audio != nullptr && audio->GetTime != nullptr) {
    node->Time = audio->GetTime(node);
  }
  view_->Refresh();

  DWORD rate = 0;
  WORD channels = 0;
  WORD bits = 0;
  stream_ = host::OpenForPlayback(window_, window_, node, &rate, &channels, &bits);
  if (stream_ == nullptr) return;

  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = channels;
  format.nSamplesPerSec = rate;
  format.wBitsPerSample = bits;
  format.nBlockAlign = static_cast<WORD>((bits / 8) * channels);
  format.nAvgBytesPerSec = rate * format.nBlockAlign;
  format.cbSize = 0;
  UINT deviceId = settings_->deviceId < 0 ? WAVE_MAPPER : static_cast<UINT>(settings_->deviceId);
  MMRESULT result = waveOutOpen(&device_, deviceId, &format, 0, 0, CALLBACK_NULL);
  if (result != MMSYSERR_NOERROR) {
    device_ = nullptr;
    Stop();
    host::ReportWaveError(result, "Cannot open WaveOut device.");
    return;
  }

  bufferSize_ = settings_->bufferSize;
  for (Block& block : blocks_) {
    block.data.assign(bufferSize_, 0);
    block.header = WAVEHDR{};
    block.header.lpData = reinterpret_cast<LPSTR>(block.data.data());
    block.header.dwFlags = WHDR_DONE;
  }

  int32_t start = TimeFromSliderPos(view_->SliderPosition(), node->Time);
  curPos_ = start;
  if (auto seek = SeekSlot(node)) seek(stream_, static_cast<DWORD>(start));

  startTick_ = -1;
  view_->SetSliderPosition(SliderPosFromTime(start, node->Time));
  paused_ = false;
  playing_ = true;
  ShowState();

  stopRequest_ = 0;
  seekRequest_ = -1;
  itemEnded_ = false;
  thread_ = CreateThread(nullptr, 0, &PlayerEngine::ThreadMain, this, 0, nullptr);
  if (thread_ == nullptr) {
    Stop();
    ShowMessage("Cannot start playback thread.", host::Severity::Error);
    return;
  }
  SetThreadPriority(thread_, settings_->playbackPriority);
  view_->Refresh();
}

void PlayerEngine::Stop() {
  if (thread_ != nullptr) {
    stopRequest_ = 1;
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
    stopRequest_ = 0;
  }
  // A slider released just before Stop must not seek the next playback, and
  // a position posted before Stop must not move the slider after it.
  seekRequest_ = -1;
  DropQueuedMessages();
  playing_ = false;
  paused_ = false;
  ShowState();
  if (view_ != nullptr) {
    view_->SetSliderPosition(0);
    view_->RefreshTime();
  }
  curPos_ = 0;
  startTick_ = -1;
  if (device_ != nullptr) {
    waveOutReset(device_);
    UnprepareBlocks();
    waveOutClose(device_);
    device_ = nullptr;
  }
  if (stream_ != nullptr) {
    host::CloseAfterPlayback(stream_);
    stream_ = nullptr;
  }
  for (Block& block : blocks_) {
    std::vector<BYTE>().swap(block.data);
    block.header = WAVEHDR{};
  }
  if (view_ != nullptr) view_->Refresh();
}

void PlayerEngine::TogglePause() {
  if (!playing_) return;
  if (paused_) {
    waveOutRestart(device_);
    std::lock_guard<std::mutex> hold(timeLock_);
    paused_ = false;
    startTick_.exchange(Now());
  } else {
    waveOutPause(device_);
    {
      std::lock_guard<std::mutex> hold(timeLock_);
      paused_ = true;
      int32_t start = startTick_.exchange(-1);
      if (start != -1) AdvanceTime(Now() - start);
    }
    // A slider held by the user keeps where the user put it.
    PlaylistNode* node = PlayingNode();
    if (node != nullptr && !dragging_) view_->SetSliderPosition(SliderPosFromTime(curPos_.load(), node->Time));
  }
  ShowState();
  view_->Refresh();
}

void PlayerEngine::Next() {
  if (playlist_->Count() == 0) return;
  PlaylistNode* current = playlist_->Current();
  PlaylistNode* next = current != nullptr && current->Next != nullptr ? current->Next
                                                                     : playlist_->NodeAt(0);
  if (playing_) {
    Play(next);
  } else {
    playlist_->SetCurrent(next);
    view_->ShowCurrentRow(next);
    view_->Refresh();
  }
}

void PlayerEngine::Previous() {
  uint32_t count = playlist_->Count();
  if (count == 0) return;
  PlaylistNode* current = playlist_->Current();
  PlaylistNode* previous = current != nullptr && current->Prev != nullptr
                               ? current->Prev
                               : playlist_->NodeAt(count - 1);
  if (playing_) {
    Play(previous);
  } else {
    playlist_->SetCurrent(previous);
    view_->ShowCurrentRow(previous);
    view_->Refresh();
  }
}

void PlayerEngine::RequestSeek() {
  PlaylistNode* node = PlayingNode();
  if (node == nullptr || stream_ == nullptr || node->AudioPlugin == nullptr ||
      node->AudioPlugin->SeekTime == nullptr) {
    return;
  }
  seekRequest_.exchange(TimeFromSliderPos(view_->SliderPosition(), node->Time));
}

void PlayerEngine::SetDevice(int id) {
  if (id != settings_->deviceId && playing_) {
    ShowMessage("WaveOut device will be changed only after the current playback finishes.",
                host::Severity::Warning);
  }
  settings_->deviceId = id;
}

void PlayerEngine::SetBufferSize(uint32_t bytes) {
  if (bytes != settings_->bufferSize && playing_) {
    ShowMessage("Playback buffer size will be changed only after the current playback finishes.",
                host::Severity::Warning);
  }
  settings_->bufferSize = bytes;
}

void PlayerEngine::SetPlaybackPriority(int priority) {
  if (thread_ != nullptr) SetThreadPriority(thread_, priority);
  settings_->playbackPriority = priority;
}

void PlayerEngine::OnItemEnd() {
  // A message from a playback that was already stopped (or replaced by a
  // new one before the message arrived) must not stop or advance anything.
  if (thread_ == nullptr || !itemEnded_) return;
  Stop();
  Advance();
}

void PlayerEngine::Advance() {
  PlaylistNode* current = playlist_->Current();
  if (current == nullptr) return;
  uint32_t count = playlist_->Count();
  int index = playlist_->IndexOf(current);
  if (index < 0) return;
  uint32_t random = settings_->shuffle ? static_cast<uint32_t>(std::rand()) : 0;
  std::optional<uint32_t> next = NextAfterEnd(*settings_, static_cast<uint32_t>(index), count, random);
  if (next) Play(playlist_->NodeAt(*next));
}

// --- playback thread ------------------------------------------------------

// No C++ exception leaves the thread: one ends the item as the end of the
// data does.
DWORD WINAPI PlayerEngine::ThreadMain(void* param) {
  auto* engine = static_cast<PlayerEngine*>(param);
  try {
    engine->ThreadLoop();
  } catch (...) {
    engine->EndItem();
  }
  return 0;
}

void PlayerEngine::UnprepareBlocks() {
  for (Block& block : blocks_) {
    if (block.header.dwFlags & WHDR_PREPARED) {
      waveOutUnprepareHeader(device_, &block.header, sizeof(WAVEHDR));
    }
  }
}

void PlayerEngine::MarkBlocksDone() {
  for (Block& block : blocks_) block.header.dwFlags |= WHDR_DONE;
}

void PlayerEngine::HandleSeekRequest(int32_t& newPos, bool& ended) {
  int32_t request = seekRequest_.exchange(-1);
  if (request == -1) return;
  // The window thread checked the slot when it stored the request, but the
  // plug-in may have rewritten it since (converting opens streams while
  // this one plays): a null slot now means no seek.
  auto seek = SeekSlot(PlayingNode());
  if (seek == nullptr) return;
  EnterCriticalSection(&lock_);
  waveOutReset(device_);
  UnprepareBlocks();
  MarkBlocksDone();
  newPos = -1;
  ended = false;
  {
    std::lock_guard<std::mutex> hold(timeLock_);
    curPos_.exchange(request);
    startTick_.exchange(-1);
  }
  LeaveCriticalSection(&lock_);
  seek(stream_, static_cast<DWORD>(request));
}

// Adds elapsed time; called with timeLock_ held. The clock runs on while
// the device plays the last blocks, and a device slowed down by a busy
// machine takes longer than their time: the time of a node whose length is
// known stops at that length.
int32_t PlayerEngine::AdvanceTime(int32_t elapsed) {
  PlaylistNode* node = PlayingNode();
  int32_t total = node != nullptr ? node->Time : kUnknownTime;
  int32_t pos = curPos_.load() + elapsed;
  if (total >= 0 && pos > total) pos = std::max(total, curPos_.load());
  curPos_.exchange(pos);
  return pos;
}

void PlayerEngine::UpdateTime() {
  if (dragging_) return;
  int32_t pos;
  {
    std::lock_guard<std::mutex> hold(timeLock_);
    if (paused_) return;
    int32_t old = startTick_.exchange(-1);
    if (old == -1) return;
    int32_t now = Now();
    startTick_.exchange(now);
    pos = AdvanceTime(now - old);
  }
  PlaylistNode* node = PlayingNode();
  Post(PM_POSITION, static_cast<WPARAM>(static_cast<uint32_t>(pos)),
       static_cast<LPARAM>(node != nullptr ? node->Time : kUnknownTime));
}

// The position Decode gave for the block that starts to play now. The clock
// has counted since the block before it started, and this block may have
// started up to one poll earlier: the position only moves the time forward,
// so the time shown never runs back during a playback.
void PlayerEngine::AdoptBlockPosition(int32_t position) {
  std::lock_guard<std::mutex> hold(timeLock_);
  if (paused_) return;
  int32_t pos = curPos_.load();
  if (position > pos) curPos_.exchange(position);
}

bool PlayerEngine::RefillBlock(Block& block, int32_t& newPos, bool& ended) {
  if (newPos != -1) AdoptBlockPosition(newPos);
  if (block.header.dwFlags & WHDR_PREPARED) {
    waveOutUnprepareHeader(device_, &block.header, sizeof(WAVEHDR));
  }
  LONG position = -1;
  PlaylistNode* node = PlayingNode();
  DWORD n = node->AudioPlugin->Decode(stream_, block.data.data(), bufferSize_, &position);
  newPos = position;
  if (n == 0 || n > bufferSize_) {
    ended = true;
    return false;
  }
  block.header.dwBufferLength = n;
  block.header.dwFlags = 0;
  if (waveOutPrepareHeader(device_, &block.header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR ||
      waveOutWrite(device_, &block.header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
    // A block the device did not take never comes back done: end the item
    // instead of waiting for it.
    block.header.dwFlags |= WHDR_DONE;
    ended = true;
    return false;
  }
  std::lock_guard<std::mutex> hold(timeLock_);
  if (!paused_ && startTick_.load() == -1) startTick_.exchange(Now());
  return true;
}

// Runs after the thread has ended: what it posted belongs to a playback that
// is over.
void PlayerEngine::DropQueuedMessages() {
  if (window_ == nullptr) return;
  MSG msg;
  while (PeekMessageA(&msg, window_, PM_ITEM_END, PM_POSITION, PM_REMOVE | PM_NOYIELD)) {
  }
}

void PlayerEngine::EndItem() {
  itemEnded_ = true;
  Post(PM_ITEM_END);
}

void PlayerEngine::ThreadLoop() {
  int32_t newPos = -1;
  bool ended = false;
  if (stopRequest_) return;
  for (;;) {
    HandleSeekRequest(newPos, ended);
    if (paused_) {
      Post(PM_PAUSED_TICK);
      Sleep(10);
    } else {
      UpdateTime();
      if (settings_->introScan &&
          static_cast<uint32_t>(curPos_.load()) >= settings_->introScanLengthMs) {
        EndItem();
        return;
      }
      if (ended) {
        if (BlockDone(blocks_[0]) && BlockDone(blocks_[1])) {
          EndItem();
          return;
        }
        Sleep(10);
      } else if (BlockDone(blocks_[0])) {
        RefillBlock(blocks_[0], newPos, ended);
      } else if (BlockDone(blocks_[1])) {
        RefillBlock(blocks_[1], newPos, ended);
      } else {
        Sleep(20);
      }
    }
    if (stopRequest_) return;
  }
}

}  // namespace kvl::player
