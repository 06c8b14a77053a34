// The player engine end to end under Wine: items decoded by the TESTPCM
// plug-in are played through the wave output device, whose samples Wine's
// ALSA driver writes to the capture file unchanged (docs/testing.md).
#include "host/player/player_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>

#include "host/player/player_messages.h"
#include "host/player/slider_scale.h"
#include "host/player/tests/player_test_support.h"
#include "tests/support/plugin_test_host.h"

namespace kvl::player::test {
namespace {

constexpr PcmSpec kCdStereo{44100, 2, 16};

// Wine's driver fills underruns (and the time between the last block and
// the device's reset) with silence; the test PCM has no silent frame, so
// the played item is the capture without its silent frames.
::testing::AssertionResult PlayedExactly(const std::vector<uint8_t>& captured, const std::vector<uint8_t>& pcm,
                                         const PcmSpec& wanted) {
  std::vector<uint8_t> played = WithoutSilence(captured, wanted);
  if (played == pcm) return ::testing::AssertionSuccess();
  size_t same = std::mismatch(played.begin(), played.begin() + std::min(played.size(), pcm.size()), pcm.begin())
                    .first - played.begin();
  auto failure = ::testing::AssertionFailure();
  failure << "played " << played.size() << " bytes (" << captured.size() << " captured) of " << pcm.size()
          << "; the same up to byte " << same;
  if (same < played.size()) {
    // Where the bytes that follow were found in the item, if anywhere.
    size_t length = std::min<size_t>(64, played.size() - same);
    auto found = std::search(pcm.begin(), pcm.end(), played.begin() + same, played.begin() + same + length);
    if (found != pcm.end()) failure << ", then continues from the item's byte " << (found - pcm.begin());
  }
  return failure;
}

class PlayerEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.bufferSize = 64 * 1024;
    settings.playNext = false;
    settings.repeat = kRepeatOff;
    window.Attach(&engine, &view);
    engine.Init(window.Handle(), &playlist, &view, &settings);
  }

  PlaylistNode* Add(uint32_t ms, PcmSpec wanted = kCdStereo) {
    std::vector<uint8_t> data = TestPcm(wanted, ms);
    PlaylistNode* node = host.ProbedNode("item" + std::to_string(playlist.Count()) + ".pcm",
                                         TestPcmFile(wanted, data));
    EXPECT_NE(node, nullptr);
    playlist.Append(node);
    pcm[node] = std::move(data);
    return node;
  }

  bool WaitUntilStopped() {
    return window.PumpUntil([&] { return !engine.Playing(); }, kvl::test::kWaitLimitMs);
  }
  bool WaitUntilPosition(int32_t ms) {
    return window.PumpUntil([&] { return engine.CurrentPosition() >= ms; }, kvl::test::kWaitLimitMs);
  }

  void RequireCapture() {
    if (CapturePath().empty()) GTEST_SKIP() << "KVL_ALSA_CAPTURE is not set";
  }

  kvl::test::PluginTestHost host{{"rawfile.dll", "test_pcm_plugin.dll"}};
  TestPlaylist playlist;
  RecordingView view;
  EngineWindow window;
  PlaybackSettings settings;
  std::map<PlaylistNode*, std::vector<uint8_t>> pcm;
  PlayerEngine engine;
};

TEST_F(PlayerEngineTest, PlaysAnItemByteExactlyAndReportsItsPosition) {
  RequireCapture();
  for (PcmSpec wanted : {kCdStereo, PcmSpec{22050, 1, 16}, PcmSpec{11025, 1, 8}}) {
    PlaylistNode* node = Add(600, wanted);
    engine.Play(node);
    ASSERT_TRUE(engine.Playing());
    EXPECT_EQ(node->Time, 600);
    ASSERT_TRUE(WaitUntilStopped());
    EXPECT_TRUE(PlayedExactly(ReadCapture(), pcm[node], wanted))
        << wanted.rate << " Hz, " << wanted.bits << " bits";
    ASSERT_FALSE(window.positions.empty());
    // Positions only move forward over the item, whatever the load.
    EXPECT_TRUE(std::is_sorted(window.positions.begin(), window.positions.end()));
    EXPECT_LE(*std::max_element(window.positions.begin(), window.positions.end()), 600);
    EXPECT_EQ(engine.Stream(), nullptr);
    EXPECT_EQ(view.slider, 0);  // Stop puts the slider back
    window.positions.clear();
  }
}

TEST_F(PlayerEngineTest, SeekWhilePlayingContinuesFromTheSliderTime) {
  RequireCapture();
  PlaylistNode* node = Add(2000);
  engine.Play(node);
  ASSERT_TRUE(WaitUntilPosition(200));
  engine.SetDragging(true);
  view.slider = 350;  // the middle: 1000 ms
  engine.SetDragging(false);
  engine.RequestSeek();
  ASSERT_TRUE(WaitUntilPosition(1000));
  ASSERT_TRUE(WaitUntilStopped());
  const std::vector<uint8_t>& all = pcm[node];
  std::vector<uint8_t> tail(all.begin() + 176400, all.end());
  std::vector<uint8_t> played = WithoutSilence(ReadCapture(), kCdStereo);
  // What played before the seek is a prefix of the item; from the seek
  // target on, the item plays to its end.
  auto resumed = std::search(played.begin(), played.end(), tail.begin(), tail.begin() + 4096);
  ASSERT_NE(resumed, played.end());
  EXPECT_TRUE(IsPrefix({played.begin(), resumed}, all));
  EXPECT_LT(resumed - played.begin(), 176400);
  EXPECT_EQ(std::vector<uint8_t>(resumed, played.end()), tail);
}

TEST_F(PlayerEngineTest, PlayStartsAtTheSliderAndAStopPutsItBackToZero) {
  RequireCapture();
  PlaylistNode* node = Add(1000);
  view.slider = 350;  // 500 ms
  engine.Play(node);
  EXPECT_EQ(engine.CurrentPosition(), 500);
  ASSERT_TRUE(WaitUntilStopped());
  const std::vector<uint8_t>& all = pcm[node];
  EXPECT_TRUE(PlayedExactly(ReadCapture(), {all.begin() + 88200, all.end()}, kCdStereo));
  EXPECT_EQ(view.slider, 0);
  engine.Play(node);
  ASSERT_TRUE(WaitUntilStopped());
  EXPECT_TRUE(PlayedExactly(ReadCapture(), all, kCdStereo));
}

TEST_F(PlayerEngineTest, PauseHoldsTheTimeAndResumeLosesNothing) {
  RequireCapture();
  PlaylistNode* node = Add(1000);
  engine.Play(node);
  ASSERT_TRUE(WaitUntilPosition(300));
  engine.TogglePause();
  ASSERT_TRUE(engine.Paused());
  EXPECT_EQ(view.states.back(), PlayState::Paused);
  int32_t held = engine.CurrentPosition();
  window.PumpFor(600);
  EXPECT_EQ(engine.CurrentPosition(), held);
  EXPECT_GE(window.pausedTicks, 2);  // ticks arrive while paused (how many depends on the load)
  engine.TogglePause();
  EXPECT_EQ(view.states.back(), PlayState::Playing);
  ASSERT_TRUE(WaitUntilStopped());
  EXPECT_TRUE(PlayedExactly(ReadCapture(), pcm[node], kCdStereo));
}

TEST_F(PlayerEngineTest, StopEndsPlaybackAtOnceAndKeepsThePlayedPrefix) {
  RequireCapture();
  PlaylistNode* node = Add(3000);
  engine.Play(node);
  ASSERT_TRUE(WaitUntilPosition(300));
  engine.Stop();
  EXPECT_FALSE(engine.Playing());
  EXPECT_EQ(engine.Stream(), nullptr);
  EXPECT_EQ(engine.CurrentPosition(), 0);
  EXPECT_EQ(view.states.back(), PlayState::Stopped);
  // Underruns on a busy machine put silence between the played blocks.
  std::vector<uint8_t> captured = WithoutSilence(ReadCapture(), kCdStereo);
  EXPECT_TRUE(IsPrefix(captured, pcm[node]));
  EXPECT_LT(captured.size(), pcm[node].size() / 2);
  // The item-end message of a playback that was stopped does nothing.
  PostMessageA(window.Handle(), PM_ITEM_END, 0, 0);
  settings.playNext = true;
  window.PumpFor(100);
  EXPECT_FALSE(engine.Playing());
}

TEST_F(PlayerEngineTest, AStaleItemEndDoesNotStopTheNextPlayback) {
  PlaylistNode* node = Add(1000);
  engine.Play(node);
  PostMessageA(window.Handle(), PM_ITEM_END, 0, 0);
  window.PumpFor(100);
  EXPECT_TRUE(engine.Playing());
  engine.Stop();
}

// A slider released just before Stop (or Next) must not seek the next
// playback: Stop clears the pending request. Repeated, since the thread
// may take the request before Stop in some rounds.
TEST_F(PlayerEngineTest, StopClearsAPendingSeek) {
  PlaylistNode* a = Add(20000);
  PlaylistNode* b = Add(20000);
  for (int round = 0; round < 10; ++round) {
    view.slider = 0;
    engine.Play(a);
    view.slider = 350;  // 10 s
    engine.RequestSeek();
    engine.Stop();
    ASSERT_EQ(view.slider, 0);
    engine.Play(b);
    window.PumpFor(30);
    EXPECT_LT(engine.CurrentPosition(), 5000) << "round " << round;
    engine.Stop();
  }
}

// A position posted before Stop arrives after the slider was reset; it must
// leave the slider at 0.
TEST_F(PlayerEngineTest, APositionQueuedBeforeStopDoesNotMoveTheSlider) {
  PlaylistNode* node = Add(20000);
  engine.Play(node);
  ASSERT_TRUE(WaitUntilPosition(100));
  PostMessageA(window.Handle(), PM_POSITION, 10000, node->Time);
  engine.Stop();
  window.PumpFor(50);
  EXPECT_EQ(view.slider, 0);
}

// Pausing takes the time in one step against the thread's update: the time
// held while paused does not change afterwards. Repeated to meet the thread
// at different points of its loop.
TEST_F(PlayerEngineTest, PauseHoldsTheTimeAgainstTheThread) {
  PlaylistNode* node = Add(20000);
  engine.Play(node);
  ASSERT_TRUE(WaitUntilPosition(50));
  for (int round = 0; round < 20; ++round) {
    engine.TogglePause();
    ASSERT_TRUE(engine.Paused());
    int32_t held = engine.CurrentPosition();
    window.PumpFor(25);
    EXPECT_EQ(engine.CurrentPosition(), held) << "round " << round;
    engine.TogglePause();
    window.PumpFor(round % 7);
  }
  engine.Stop();
}

TEST_F(PlayerEngineTest, IntroScanEndsEachItemAfterItsLength) {
  RequireCapture();
  settings.introScan = true;
  settings.introScanLengthMs = 300;
  PlaylistNode* node = Add(1500);
  engine.Play(node);
  ASSERT_TRUE(WaitUntilStopped());
  // Underruns on a busy machine put silence between the played blocks.
  std::vector<uint8_t> captured = WithoutSilence(ReadCapture(), kCdStereo);
  EXPECT_TRUE(IsPrefix(captured, pcm[node]));
  EXPECT_LT(captured.size(), pcm[node].size());
}

// The order in which nodes are played after the first, by the settings.
struct AdvanceCase {
  const char* name;
  bool playNext;
  int repeat;
  bool shuffle;
  uint32_t first;
  std::vector<int> expected;  // -1: any node
};

class PlayerAdvanceTest : public PlayerEngineTest,
                          public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(PlayerAdvanceTest, ChoosesTheNextNode) {
  const AdvanceCase& c = GetParam();
  settings.playNext = c.playNext;
  settings.repeat = c.repeat;
  settings.shuffle = c.shuffle;
  for (int i = 0; i < 3; ++i) Add(150);
  engine.Play(playlist.NodeAt(c.first));
  window.PumpUntil([&] { return view.played.size() > c.expected.size() || !engine.Playing(); },
                   kvl::test::kWaitLimitMs);
  engine.Stop();
  std::vector<int> played;
  for (PlaylistNode* node : view.played) played.push_back(playlist.IndexOf(node));
  ASSERT_GE(played.size(), c.expected.size());
  for (size_t i = 0; i < c.expected.size(); ++i) {
    if (c.expected[i] >= 0) {
      EXPECT_EQ(played[i], c.expected[i]) << "play " << i;
    }
  }
  if (!c.playNext) EXPECT_EQ(played.size(), 1u);
  if (c.shuffle && c.playNext) {
    EXPECT_GT(std::set<int>(played.begin(), played.end()).size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PlayerAdvanceTest,
    ::testing::Values(
        AdvanceCase{"NoAdvance", false, kRepeatAll, false, 1, {1}},
        AdvanceCase{"NoAdvanceWhileShuffling", false, kRepeatOne, true, 1, {1}},
        AdvanceCase{"RepeatOffStopsAtTheLast", true, kRepeatOff, false, 0, {0, 1, 2}},
        AdvanceCase{"RepeatAllWraps", true, kRepeatAll, false, 1, {1, 2, 0, 1}},
        AdvanceCase{"RepeatOne", true, kRepeatOne, false, 2, {2, 2, 2}},
        AdvanceCase{"ShuffleBeforeRepeatOne", true, kRepeatOne, true, 0,
                    {0, -1, -1, -1, -1, -1, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerEngineTest, AtTheLastNodeWithoutRepeatTheLastNodeStaysCurrent) {
  settings.playNext = true;
  Add(100);
  PlaylistNode* last = Add(100);
  engine.Play(last);
  ASSERT_TRUE(WaitUntilStopped());
  window.PumpFor(100);
  EXPECT_FALSE(engine.Playing());
  EXPECT_EQ(playlist.Current(), last);
  EXPECT_EQ(view.played.size(), 1u);
}

TEST_F(PlayerEngineTest, NextAndPreviousWrapAndOnlyPlayWhilePlaying) {
  PlaylistNode* a = Add(2000);
  Add(2000);
  PlaylistNode* c = Add(2000);
  engine.Previous();
  EXPECT_EQ(playlist.Current(), c);
  EXPECT_FALSE(engine.Playing());
  engine.Next();
  EXPECT_EQ(playlist.Current(), a);
  // Stopped, the playlist window's selection follows the new current node.
  EXPECT_EQ(view.played, (std::vector<PlaylistNode*>{c, a}));
  engine.Play(a);
  engine.Next();
  EXPECT_TRUE(engine.Playing());
  EXPECT_EQ(playlist.Current(), a->Next);
  EXPECT_EQ(view.played.back(), a->Next);
  engine.Stop();
}

// A decode slot that, once armed, stops in its next call until released,
// so that the test can change the plug-in between two of the thread's steps.
struct DecodeGate {
  AudioDecodeSlot decode = nullptr;
  std::atomic<bool> armed{false};
  HANDLE entered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ~DecodeGate() {
    CloseHandle(entered);
    CloseHandle(release);
  }
};
DecodeGate* gate = nullptr;

DWORD WINAPI GatedDecode(NodeStream* stream, BYTE* buffer, DWORD size, LONG* position) {
  if (gate->armed.exchange(false)) {
    SetEvent(gate->entered);
    WaitForSingleObject(gate->release, kvl::test::kWaitLimitMs);
  }
  return gate->decode(stream, buffer, size, position);
}

// The window thread stores a seek only when the plug-in has SeekTime, but a
// plug-in may rewrite its slots whenever it opens a stream (converting opens
// streams while another plays): a request carried out after the slot became
// null seeks nothing, and playback goes on.
TEST_F(PlayerEngineTest, ASeekSlotThatBecameNullIsNotCalled) {
  PlaylistNode* node = Add(20000);
  AudioFilePlugin* loaded = node->AudioPlugin;
  AudioFilePlugin plugin = *loaded;
  DecodeGate decodeGate;
  gate = &decodeGate;
  decodeGate.decode = plugin.Decode;
  plugin.Decode = &GatedDecode;
  node->AudioPlugin = &plugin;
  engine.Play(node);
  ASSERT_TRUE(engine.Playing());
  ASSERT_TRUE(WaitUntilPosition(50));
  decodeGate.armed = true;
  ASSERT_EQ(WaitForSingleObject(decodeGate.entered, kvl::test::kWaitLimitMs), WAIT_OBJECT_0);
  view.slider = 350;  // 10 s
  engine.RequestSeek();
  plugin.SeekTime = nullptr;
  SetEvent(decodeGate.release);
  window.PumpFor(100);
  EXPECT_TRUE(engine.Playing());
  EXPECT_LT(engine.CurrentPosition(), 10000);
  engine.Stop();
  node->AudioPlugin = loaded;
  gate = nullptr;
}

}  // namespace
}  // namespace kvl::player::test
