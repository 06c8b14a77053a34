/*
 * Builds inputs and observers for the player's Windows tests. TestPcm makes sample data that never
 * reads as silence, and TestPcmFile wraps it in the header the TESTPCM plug-in parses. After
 * playback, ReadCapture fetches what ALSA's device wrote, and WithoutSilence with IsPrefix compare
 * it with the input. EngineWindow takes the playback thread's messages on a message-only window
 * and forwards item ends to the engine and positions to the view while a test pumps it.
 */
#include "host/player/tests/player_test_support.h"

#include <cstring>

#include "host/player/player_messages.h"
#include "host/player/slider_scale.h"

namespace kvl::player::test {

std::vector<uint8_t> TestPcm(const PcmSpec& wanted, uint32_t ms) {
  // The frame count rounds down and is computed in 64 bits so rate times ms cannot wrap: 44100 Hz
  // for 10 ms gives 441 frames.
  uint32_t frames = static_cast<uint32_t>(uint64_t(wanted.rate) * ms / 1000);
  std::vector<uint8_t> pcm;
  pcm.reserve(size_t(frames) * wanted.channels * (wanted.bits / 8));
  for (uint32_t f = 0; f < frames; ++f) {
    for (uint16_t c = 0; c < wanted.channels; ++c) {
      if (wanted.bits == 8) {
        uint8_t sample = static_cast<uint8_t>(f * 3 + c * 101 + 1);
        // 0x80 is 8-bit silence, so it is bumped to 0x81 and no sample matches what WithoutSilence
        // strips.
        pcm.push_back(sample == 0x80 ? 0x81 : sample);
      } else {
        // The second channel counts the wraps of the first, so that stereo
        // frames stay unique for minutes.
        uint32_t value = c == 0 ? f * 2 : (f >> 15) * 2 + c * 7919;
        // Setting the low bit keeps every 16-bit sample odd, so none equals 0, the 16-bit silence.
        uint16_t sample = static_cast<uint16_t>((value | 1) & 0xFFFF);
        pcm.push_back(static_cast<uint8_t>(sample));
        pcm.push_back(static_cast<uint8_t>(sample >> 8));
      }
    }
  }
  return pcm;
}

std::vector<uint8_t> TestPcmFile(const PcmSpec& wanted, const std::vector<uint8_t>& pcm) {
  // This is the layout ReadHeader in the TESTPCM plug-in reads: 8 magic bytes, the rate in 4
  // bytes, channels and bits in 2 each, all low byte first, then the PCM.
  std::vector<uint8_t> file = {'K', 'V', 'L', 'P', 'C', 'M', '0', '1'};
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) file.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  put(wanted.rate, 4);
  put(wanted.channels, 2);
  put(wanted.bits, 2);
  file.insert(file.end(), pcm.begin(), pcm.end());
  return file;
}

TestPlaylist::~TestPlaylist() {
  // The playlist owns every appended node and frees it with GlobalFree, so nodes must come from
  // GlobalAlloc, as ProbeFile allocates them.
  for (PlaylistNode* node : nodes_) GlobalFree(node);
}

void TestPlaylist::Append(PlaylistNode* node) {
  node->Prev = nodes_.empty() ? nullptr : nodes_.back();
  node->Next = nullptr;
  if (!nodes_.empty()) nodes_.back()->Next = node;
  nodes_.push_back(node);
  if (current_ == nullptr) current_ = node;
}

PlaylistNode* TestPlaylist::NodeAt(uint32_t index) const {
  return index < nodes_.size() ? nodes_[index] : nullptr;
}

int TestPlaylist::IndexOf(const PlaylistNode* node) const {
  for (size_t i = 0; i < nodes_.size(); ++i) {
    if (nodes_[i] == node) return static_cast<int>(i);
  }
  return -1;
}

EngineWindow::EngineWindow() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "KvlEngineTestWindow";
  RegisterClassA(&wc);
  window_ = CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                          wc.hInstance, nullptr);
  // Stores this pointer so the static Proc can find the object; messages that arrive before this
  // call go straight to DefWindowProcA.
  SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

EngineWindow::~EngineWindow() { DestroyWindow(window_); }

LRESULT CALLBACK EngineWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<EngineWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self != nullptr) {
    switch (message) {
      case PM_ITEM_END:
        ++self->itemEnds;
        if (self->engine_ != nullptr) self->engine_->OnItemEnd();
        return 0;
      // wParam is the position and lParam the item's total time, both in ms, turned into the
      // view's slider position.
      case PM_POSITION:
        self->positions.push_back(static_cast<int32_t>(wParam));
        if (self->view_ != nullptr) {
          self->view_->slider =
              SliderPosFromTime(static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
        }
        return 0;
      case PM_PAUSED_TICK:
        ++self->pausedTicks;
        return 0;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Unsigned tick subtraction stays correct across GetTickCount's wrap. done is checked again after
// dispatching so a condition already met does not cost a 5 ms wait, and the wait wakes early on
// any new message.
bool EngineWindow::PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > timeoutMs) return false;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    if (done()) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return true;
}

void EngineWindow::PumpFor(DWORD ms) {
  DWORD start = GetTickCount();
  // The extra second keeps the timeout from firing before the elapsed-time condition does; the
  // result is ignored.
  PumpUntil([&] { return GetTickCount() - start >= ms; }, ms + 1000);
}

std::string CapturePath() {
  char path[MAX_PATH] = {};
  DWORD n = GetEnvironmentVariableA("KVL_ALSA_CAPTURE", path, MAX_PATH);
  // GetEnvironmentVariableA returns 0 when the variable is unset and the needed size when the
  // value does not fit, so both cases give an empty path.
  if (n == 0 || n >= MAX_PATH) return {};
  std::string windowsPath = "Z:";
  // Converts the Unix path to a Wine Z: drive path, so /tmp/cap.raw becomes Z:\tmp\cap.raw.
  for (char* p = path; *p; ++p) windowsPath += *p == '/' ? '\\' : *p;
  return windowsPath;
}

std::vector<uint8_t> ReadCapture() {
  std::string path = CapturePath();
  return path.empty() ? std::vector<uint8_t>() : kvl::test::ReadFileBytes(path);
}

std::vector<uint8_t> WithoutSilence(const std::vector<uint8_t>& samples, const PcmSpec& wanted) {
  size_t frame = size_t(wanted.channels) * (wanted.bits / 8);
  uint8_t silence = wanted.bits == 8 ? 0x80 : 0x00;
  std::vector<uint8_t> kept;
  kept.reserve(samples.size());
  for (size_t i = 0; i + frame <= samples.size(); i += frame) {
    bool silent = true;
    // A frame counts as silent only if all its bytes equal the silence byte, so one non-silent
    // channel keeps the frame.
    for (size_t k = 0; k < frame; ++k) silent = silent && samples[i + k] == silence;
    if (!silent) kept.insert(kept.end(), samples.begin() + i, samples.begin() + i + frame);
  }
  return kept;
}

bool IsPrefix(const std::vector<uint8_t>& part, const std::vector<uint8_t>& whole) {
  return part.size() <= whole.size() && std::memcmp(part.data(), whole.data(), part.size()) == 0;
}

std::string BuildDirFile(const std::string& name) {
  char build[MAX_PATH] = {};
  if (GetEnvironmentVariableA("KVL_BUILD", build, MAX_PATH) == 0) return {};
  std::string path = "Z:";
  for (char* p = build; *p; ++p) path += *p == '/' ? '\\' : *p;
  return path + "\\" + name;
}

}  // namespace kvl::player::test
