/*
 * Plays one item through the Windows wave device with the player engine. Run finds the item and
 * reads the [Playback] settings, with playNext and introScan turned off. It creates a message-only
 * window whose user data points at the engine, then starts the engine with a one-item playlist and
 * a view that only keeps the slider position. The engine's messages go to that window. When
 * PM_ITEM_END arrives and the engine is no longer playing, the window procedure posts a quit
 * message, which ends Run's message loop; Run then shuts the engine down and destroys the window.
 */
#include <windows.h>

#include <cstdio>

#include "host/plugins/reporting.h"
#include "cli/arg_parser.h"
#include "cli/cli_host.h"
#include "host/player/player_engine.h"
#include "host/player/player_messages.h"
#include "host/player/program_settings_io.h"

namespace kvlcli {

namespace {

int Run(const Args& args);

}  // namespace

extern const Command kPlayCommand = {
    "play", "play FILE|LIST.zpl [--item N]",
    "Finds the items of FILE as \"probe\" does (or loads the playlist LIST.zpl)\n"
    "and plays item N (from 1; default 1) through the wave output device with\n"
    "KVL's player engine, using the device and buffer size of the [Playback]\n"
    "settings. Ends when the item has been played.",
    &Run};

namespace {

using kvl::player::PlayerEngine;
using kvl::player::PlayState;

// The playlist of one item.
class OneItemPlaylist : public kvl::player::PlayerPlaylist {
 public:
  explicit OneItemPlaylist(PlaylistNode* node) : node_(node) {}
  PlaylistNode* Current() const override { return current_; }
  void SetCurrent(PlaylistNode* node) override { current_ = node; }
  // Only index 0 exists, so any other index gives null.
  PlaylistNode* NodeAt(uint32_t index) const override { return index == 0 ? node_ : nullptr; }
  uint32_t Count() const override { return 1; }
  int IndexOf(const PlaylistNode* node) const override { return node == node_ ? 0 : -1; }

 private:
  PlaylistNode* node_;
  // Null until the engine calls SetCurrent.
  PlaylistNode* current_ = nullptr;
};

// No window to show anything in: the slider position is all that is kept.
class SilentView : public kvl::player::PlayerView {
 public:
  // The slider position is kept because the engine reads back what it sets.
  int SliderPosition() const override { return slider_; }
  void SetSliderPosition(int pos) override { slider_ = pos; }
  void ShowPlayState(PlayState) override {}
  void RefreshTime() override {}
  void Refresh() override {}

 private:
  int slider_ = 0;
};

// The function-try-block keeps any exception from leaving this Windows callback; it is reported,
// and the message counts as handled.
LRESULT CALLBACK PlayerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) try {
  // The user data is null until CreatePlayerWindow stores the engine, so messages before that go
  // to DefWindowProcA.
  auto* engine = reinterpret_cast<PlayerEngine*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == kvl::player::PM_ITEM_END && engine != nullptr) {
    engine->OnItemEnd();
    // The quit message makes GetMessageA in Run return 0, which ends the loop.
    if (!engine->Playing()) PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
} catch (...) {
  kvl::host::ReportCurrentException();
  return 0;
}

// A message-only window that receives the playback thread's messages.
HWND CreatePlayerWindow(PlayerEngine* engine) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = PlayerWindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "KvlcliPlayer";
  RegisterClassA(&wc);
  // HWND_MESSAGE as the parent makes a window that only receives messages and is never shown.
  HWND window = CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              wc.hInstance, nullptr);
  if (window != nullptr) SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(engine));
  return window;
}

int Run(const Args& args) {
  std::optional<OneItemArgs> one = ParseOneItemArgs(kPlayCommand, args);
  if (!one) return 2;
  CliHost host;
  ItemList items;
  PlaylistNode* node = host.FindItem(one->path, one->item, items);
  if (node == nullptr) return 1;
  kvl::player::PlaybackSettings settings =
      kvl::player::ReadPlaybackSettings(host.Program().iniPath);
  // Only this one item is played: no moving on to a next item and no intro scan.
  settings.playNext = false;
  settings.introScan = false;
  PlayerEngine engine;
  HWND window = CreatePlayerWindow(&engine);
  if (window == nullptr) {
    std::fprintf(stderr, "Cannot create the player's message window.\n");
    return 1;
  }
  OneItemPlaylist playlist(node);
  SilentView view;
  engine.Init(window, &playlist, &view, &settings);
  engine.Play(node);
  // If Play did not leave the engine playing, the loop is skipped and the exit code stays 1.
  int exitCode = 1;
  if (engine.Playing()) {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    exitCode = 0;
  }
  // The engine is shut down while the window it was given still exists.
  engine.Shutdown();
  DestroyWindow(window);
  return exitCode;
}

}  // namespace

}  // namespace kvlcli
