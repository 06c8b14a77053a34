// The play window in this process, created by the program session exactly
// as KVL.exe creates it (resources linked into the test program), with the
// TESTPCM and plain-file plug-ins and nodes appended to the playlist.
// Commands arrive as WM_COMMAND or through accelerator table 101; what the
// window shows is read back from its controls.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/app/program_session.h"
#include "host/player/kvl_resources.h"
#include "host/player/player_messages.h"
#include "host/player/tests/player_test_support.h"
#include "host/player/window_picture.h"
#include "host/plugins/probe_rounds.h"
#include "host/plugins/reporting.h"
#include "host/ui/file_batch.h"
#include "host/ui/progress.h"
#include "tests/support/captured_reports.h"
#include "tests/support/file_drop.h"

namespace kvl::player::test {
namespace {

// An item of `seconds` at 8000 Hz, mono, 8 bits.
constexpr PcmSpec kSmall{8000, 1, 8};
// 7500 bytes at 1 Hz: a node of 2 h 5 min that is never played.
constexpr PcmSpec kOneHertz{1, 1, 8};

class PlayWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prepare();
    // Times are asked for when nodes are added; one item ends the playing.
    Start("[Playlist]\nNoTime=off\nAutoLoad=off\nPlayNext=off\n[Playback]\nBufferSize=16\n");
  }

  // The plug-ins and the program, not yet started.
  void Prepare() {
    std::string plugins = dir.Subdir("Plugins");
    kvl::test::CopyFiles(kvl::test::DistDir() + "Plugins\\", plugins, {"rawfile.dll"});
    kvl::test::CopyFiles(kvl::test::TestPluginDir(), plugins, {"test_pcm_plugin.dll"});
    program = std::make_unique<app::Program>();
    program->instance = GetModuleHandleA(nullptr);
    program->location = {dir.Path(), dir.File("KVL.ini")};
  }

  void Start(const std::string& ini) {
    kvl::test::WriteFileText(dir.File("KVL.ini"), ini);
    session = std::make_unique<app::ProgramSession>(*program);
    window = session->Start(nullptr);
    ASSERT_NE(window, nullptr);
    status = GetDlgItem(window, IDC_STATUS);
    slider = GetDlgItem(window, IDC_SLIDER);
  }

  void TearDown() override {
    if (session) session->End();
    session.reset();
    program.reset();
  }

  PlaylistNode* Add(const std::string& name, const PcmSpec& wanted, uint32_t ms) {
    std::string path = dir.File(name);
    kvl::test::WriteFileBytes(path, TestPcmFile(wanted, TestPcm(wanted, ms)));
    return AddFile(path);
  }
  PlaylistNode* AddFile(const std::string& path) {
    host::ProbeProgress progress;
    host::OfferFile(program->plugins, {}, path.c_str(), progress,
                    [&](PlaylistNode* node) { program->playlist.AppendNode(node); });
    return program->playlist.Tail();
  }

  // The program's loop for whatever is queued, `ms` long; `each` runs after
  // every message and after every wait.
  void Pump(DWORD ms, const std::function<void()>& each = nullptr) {
    DWORD start = GetTickCount();
    do {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
          quitPosted = true;
          continue;
        }
        session->Dispatch(msg);
        if (each) each();
      }
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
      if (each) each();
    } while (GetTickCount() - start < ms);
  }

  // Pump until `done` holds or kWaitLimitMs have passed; its last answer.
  bool PumpUntil(const std::function<bool()>& done) {
    DWORD start = GetTickCount();
    while (!done()) {
      if (GetTickCount() - start >= kvl::test::kWaitLimitMs) return done();
      Pump(10);
    }
    return true;
  }

  void Command(int id) { SendMessageA(window, WM_COMMAND, id, 0); }

  // A key press as the message loop receives it; true when an accelerator
  // took it.
  bool PressKey(UINT key, BYTE modifier = 0) {
    HoldModifier(modifier);
    MSG msg{window, static_cast<UINT>(modifier == VK_MENU ? WM_SYSKEYDOWN : WM_KEYDOWN), key,
            modifier == VK_MENU ? 0x20000001 : 1, 0, {}};
    bool taken = session->TranslateKeys(msg);
    HoldModifier(0);
    return taken;
  }

  static void HoldModifier(BYTE modifier) {
    BYTE keys[256] = {};
    if (modifier != 0) keys[modifier] = 0x80;
    SetKeyboardState(keys);
  }

  std::string StatusText(int part) {
    char text[256] = {};
    SendMessageA(status, SB_GETTEXTA, part, reinterpret_cast<LPARAM>(text));
    return text;
  }
  std::string ItemText(int id) {
    char text[256] = {};
    GetDlgItemTextA(window, id, text, sizeof text);
    return text;
  }
  std::vector<std::string> Marks() {
    std::vector<std::string> marks;
    for (int id = IDC_MARK_FIRST; id < IDC_MARK_FIRST + 8; ++id) marks.push_back(ItemText(id));
    return marks;
  }
  int SliderPos() { return static_cast<int>(SendMessageA(slider, TBM_GETPOS, 0, 0)); }
  void SetSlider(int pos) { SendMessageA(slider, TBM_SETPOS, TRUE, pos); }

  // The check marks as the main popup shows them after the refresh that a
  // mouse over the caption makes.
  UINT MenuState(int id) {
    SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                 MAKELPARAM(HTCAPTION, WM_MOUSEMOVE));
    return GetMenuState(GetSubMenu(program->menu, 0), id, MF_BYCOMMAND);
  }
  bool Checked(int id) { return (MenuState(id) & MF_CHECKED) != 0; }

  std::string TooltipText(int command) {
    NMTTDISPINFOA info{};
    info.hdr.hwndFrom = window;
    info.hdr.idFrom = command;
    info.hdr.code = TTN_GETDISPINFOA;
    SendMessageA(window, WM_NOTIFY, command, reinterpret_cast<LPARAM>(&info));
    char text[64] = {};
    LoadStringA(info.hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(info.lpszText)), text,
                sizeof text);
    return text;
  }

  kvl::test::TempDir dir;
  kvl::test::CapturedReports messages;
  std::unique_ptr<app::Program> program;
  std::unique_ptr<app::ProgramSession> session;
  HWND window = nullptr;
  HWND status = nullptr;
  HWND slider = nullptr;
  bool quitPosted = false;
};

TEST_F(PlayWindowTest, StartsIdleWithAnEmptyPlaylist) {
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(program->playWindow, window);
  EXPECT_EQ(StatusText(0), "Idle");
  EXPECT_EQ(StatusText(1), "00:00:00");
  EXPECT_EQ(StatusText(2), "");
  EXPECT_EQ(StatusText(3), "");
  EXPECT_EQ(ItemText(IDC_TITLE), "KVL v1.32");
  EXPECT_FALSE(IsWindowEnabled(slider));
  EXPECT_NE(GetWindowLongA(slider, GWL_STYLE) & TBS_NOTHUMB, 0);
  EXPECT_EQ(Marks(), std::vector<std::string>(8, ""));
  EXPECT_FALSE(program->plugins.AudioPlugins().Empty());
  // Play, Next and Previous without nodes change nothing.
  for (int id : {CMD_PLAY, CMD_NEXT, CMD_PREVIOUS, CMD_STOP}) Command(id);
  EXPECT_EQ(StatusText(0), "Idle");
  EXPECT_FALSE(program->engine.Playing());

  std::string shot = BuildDirFile("kvl_play_window_idle.bmp");
  if (!shot.empty()) {
    ASSERT_TRUE(SaveWindowPicture(window, shot.c_str()));
    EXPECT_GT(kvl::test::ReadFileBytes(shot).size(), 54u);
  }
}

// Slider marks, ticks, title and status parts of a current node.
struct MarkCase {
  const char* name;
  PcmSpec wanted;
  uint32_t ms;
  int32_t time;
  std::vector<std::string> marks;
  const char* shortTime;
};

class PlayWindowMarksTest : public PlayWindowTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(PlayWindowMarksTest, ShowsTheNodesTimeUnderTheSlider) {
  const MarkCase& c = GetParam();
  PlaylistNode* node = Add("item.pcm", c.wanted, c.ms);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->Time, c.time);
  ASSERT_EQ(program->playlist.Current(), node);  // the first node added
  EXPECT_EQ(Marks(), c.marks);
  EXPECT_EQ(ItemText(IDC_TITLE), std::string(node->AudioTitle) + " (" + c.shortTime + ")");
  EXPECT_EQ(StatusText(0), "Idle: 1/1");
  EXPECT_EQ(StatusText(2), "TESTPCM Audio File");
  EXPECT_EQ(StatusText(3), "PLAIN Resource File");
  EXPECT_TRUE(IsWindowEnabled(slider));  // TESTPCM has SeekTime
  EXPECT_EQ(GetWindowLongA(slider, GWL_STYLE) & (TBS_NOTHUMB | TBS_NOTICKS), 0);
  ASSERT_EQ(SendMessageA(slider, TBM_GETNUMTICS, 0, 0), 8);
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(SendMessageA(slider, TBM_GETTIC, n - 1, 0), 100 * n);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, PlayWindowMarksTest,
    ::testing::Values(
        MarkCase{"SeventySeconds", kSmall, 70000, 70000,
                 {"0:00", "0:10", "0:20", "0:30", "0:40", "0:50", "1:00", "1:10"}, "1:10"},
        MarkCase{"TwoHoursFiveMinutes", kOneHertz, 7500 * 1000, 7500000,
                 {"0:00", "17:51", "35:43", "53:34", "1:11:26", "1:29:17", "1:47:09", "2:05:00"},
                 "2:05:00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayWindowTest, ANodeOfUnknownTimeHasNoMarksAndAFixedSlider) {
  PlaylistNode* node = Add("item.pcm", kSmall, 1000);
  ASSERT_NE(node, nullptr);
  node->Time = -1;
  Command(CMD_NEXT);  // the only node again: the display is refreshed
  EXPECT_EQ(ItemText(IDC_TITLE), node->AudioTitle);
  EXPECT_EQ(Marks(), std::vector<std::string>(8, ""));
  EXPECT_FALSE(IsWindowEnabled(slider));
  EXPECT_NE(GetWindowLongA(slider, GWL_STYLE) & TBS_NOTHUMB, 0);
  SetSlider(350);
  Command(CMD_TIME_REMAINING);
  EXPECT_EQ(StatusText(1), "00:00:00");
}

// Status part 1 for a node of 70 s at a slider position, by time mode.
struct TimeCase {
  int slider;
  const char* elapsed;
  const char* remaining;
};

TEST_F(PlayWindowTest, TimeDisplayFollowsTheSliderInBothModes) {
  Add("item.pcm", kSmall, 70000);
  const TimeCase cases[] = {{0, "00:00:00", "00:01:10"},
                            {100, "00:00:10", "00:01:00"},
                            {350, "00:00:35", "00:00:35"},
                            {699, "00:01:09", "00:00:00"},
                            {700, "00:01:10", "00:00:00"}};
  for (const TimeCase& c : cases) {
    SetSlider(c.slider);
    Command(CMD_TIME_ELAPSED);
    EXPECT_EQ(StatusText(1), c.elapsed) << "slider " << c.slider;
    Command(CMD_TIME_REMAINING);
    EXPECT_EQ(StatusText(1), c.remaining) << "slider " << c.slider;
    EXPECT_TRUE(PressKey('R', VK_CONTROL));  // Ctrl+R switches back
    EXPECT_EQ(StatusText(1), c.elapsed) << "slider " << c.slider;
  }
}

// A command (or none) and the check mark of every item it concerns.
struct CheckCase {
  int command;  // 0: the start-up state
  std::map<int, bool> checks;
};

TEST_F(PlayWindowTest, PopupCheckMarksFollowTheSettings) {
  const CheckCase cases[] = {
      {0, {{CMD_REPEAT_OFF, false}, {CMD_REPEAT_ONE, false}, {CMD_REPEAT_ALL, true},
           {CMD_NO_ADVANCE, true}, {CMD_SHUFFLE, false}, {CMD_INTRO_SCAN, false},
           {CMD_TIME_ELAPSED, true}, {CMD_TIME_REMAINING, false}, {CMD_ALWAYS_ON_TOP, false},
           {CMD_EASY_MOVE, true}, {CMD_PLAYLIST, false}, {CMD_EQUALIZER, false}}},
      {CMD_REPEAT_OFF, {{CMD_REPEAT_OFF, true}, {CMD_REPEAT_ONE, false}, {CMD_REPEAT_ALL, false}}},
      {CMD_REPEAT_ONE, {{CMD_REPEAT_OFF, false}, {CMD_REPEAT_ONE, true}, {CMD_REPEAT_ALL, false}}},
      {CMD_REPEAT_ALL, {{CMD_REPEAT_OFF, false}, {CMD_REPEAT_ONE, false}, {CMD_REPEAT_ALL, true}}},
      {CMD_NO_ADVANCE, {{CMD_NO_ADVANCE, false}}},
      {CMD_NO_ADVANCE, {{CMD_NO_ADVANCE, true}}},
      {CMD_SHUFFLE, {{CMD_SHUFFLE, true}}},
      {CMD_SHUFFLE, {{CMD_SHUFFLE, false}}},
      {CMD_INTRO_SCAN, {{CMD_INTRO_SCAN, true}}},
      {CMD_TIME_REMAINING, {{CMD_TIME_ELAPSED, false}, {CMD_TIME_REMAINING, true}}},
      {CMD_TIME_TOGGLE, {{CMD_TIME_ELAPSED, true}, {CMD_TIME_REMAINING, false}}},
      {CMD_ALWAYS_ON_TOP, {{CMD_ALWAYS_ON_TOP, true}}},
      {CMD_EASY_MOVE, {{CMD_EASY_MOVE, false}}},
      {CMD_EQUALIZER, {{CMD_EQUALIZER, false}}},
  };
  for (const CheckCase& c : cases) {
    if (c.command != 0) Command(c.command);
    for (const auto& [id, on] : c.checks) {
      EXPECT_EQ(Checked(id), on) << "item " << id << " after command " << c.command;
    }
  }
  EXPECT_NE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  Command(CMD_ALWAYS_ON_TOP);
  EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(messages.texts, std::vector<std::string>{"Sorry, equalizer not implemented yet."});
  // The settings written at the end are the ones the menu shows.
  session->End();
  char text[32] = {};
  GetPrivateProfileStringA("Playlist", "Repeat", "", text, sizeof text, dir.File("KVL.ini").c_str());
  EXPECT_STREQ(text, "all");
  GetPrivateProfileStringA("Playlist", "IntroScan", "", text, sizeof text, dir.File("KVL.ini").c_str());
  EXPECT_STREQ(text, "on");
  GetPrivateProfileStringA("PlayerWindow", "EasyMove", "", text, sizeof text,
                           dir.File("KVL.ini").c_str());
  EXPECT_STREQ(text, "off");
}

// The popup shown by a right click; a timer looks at it and closes it.
struct PopupLook {
  bool shown = false;
  bool shuffleChecked = false;
  HMENU popup = nullptr;
};
PopupLook g_look;

void CALLBACK LookAtPopup(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  HWND menu = FindWindowA("#32768", nullptr);
  g_look.shown = menu != nullptr && IsWindowVisible(menu);
  g_look.shuffleChecked = (GetMenuState(g_look.popup, CMD_SHUFFLE, MF_BYCOMMAND) & MF_CHECKED) != 0;
  EndMenu();
}

TEST_F(PlayWindowTest, RightClickRefreshesTheChecksAndShowsThePopup) {
  HMENU popup = GetSubMenu(program->menu, 0);
  Command(CMD_SHUFFLE);
  CheckMenuItem(popup, CMD_SHUFFLE, MF_BYCOMMAND | MF_UNCHECKED);  // stale mark
  g_look = {};
  g_look.popup = popup;
  SetTimer(nullptr, 0, 300, &LookAtPopup);
  SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
  EXPECT_TRUE(g_look.shown);
  EXPECT_TRUE(g_look.shuffleChecked);
  // The same popup heads the window's system menu.
  HMENU system = GetSystemMenu(window, FALSE);
  EXPECT_EQ(GetSubMenu(system, 0), popup);
  char title[32] = {};
  GetMenuStringA(system, 0, title, sizeof title, MF_BYPOSITION);
  EXPECT_STREQ(title, "Kavrel");
  EXPECT_NE(GetMenuState(system, 1, MF_BYPOSITION) & MF_SEPARATOR, 0u);
}

// Accelerator table 101 as KVL loads it, against a window without menus
// (so every key arrives as WM_COMMAND).
struct KeyCase {
  UINT key;
  BYTE modifier;  // 0, VK_CONTROL, VK_MENU or VK_SHIFT
  int command;    // 0: no command
};

class CommandRecorder {
 public:
  CommandRecorder() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KvlCommandRecorder";
    RegisterClassA(&wc);
    window = CreateWindowA(wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           wc.hInstance, nullptr);
  }
  ~CommandRecorder() { DestroyWindow(window); }
  static LRESULT CALLBACK Proc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND || message == WM_SYSCOMMAND) last = LOWORD(wParam);
    return DefWindowProcA(w, message, wParam, lParam);
  }
  HWND window = nullptr;
  static int last;
};
int CommandRecorder::last = 0;

TEST(PlayWindowKeysTest, AcceleratorTable101MapsEveryKey) {
  HACCEL keys = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDA_PLAY_WINDOW));
  ASSERT_NE(keys, nullptr);
  CommandRecorder recorder;
  const KeyCase cases[] = {
      {'A', VK_CONTROL, CMD_ADD_FILES}, {'C', 0, CMD_PREVIOUS},
      {'D', 0, CMD_NO_ADVANCE},         {'E', VK_CONTROL, CMD_EQUALIZER},
      {'F', VK_CONTROL, CMD_SCAN_FILES}, {'I', 0, CMD_INTRO_SCAN},
      {'I', VK_CONTROL, CMD_FILE_INFO}, {'L', VK_CONTROL, CMD_LOAD_LIST},
      {'M', VK_CONTROL, CMD_EASY_MOVE}, {'O', 0, CMD_REPEAT_ONE},
      {'O', VK_CONTROL, CMD_OPTIONS},   {'P', VK_CONTROL, CMD_PLAYLIST},
      {'R', 0, CMD_REPEAT_ALL},         {'R', VK_CONTROL, CMD_TIME_TOGGLE},
      {'S', 0, CMD_SHUFFLE},            {'T', VK_CONTROL, CMD_ALWAYS_ON_TOP},
      {'V', 0, CMD_NEXT},               {VK_CLEAR, 0, CMD_PLAY},
      {VK_F1, 0, CMD_INFO},             {VK_F4, VK_MENU, CMD_EXIT},
      {VK_INSERT, 0, CMD_LOAD_LIST},    {VK_LEFT, 0, CMD_PREVIOUS},
      {VK_RIGHT, 0, CMD_NEXT},          {'X', 0, CMD_STOP},
      {'Z', 0, CMD_PLAY},
      // Keys the table does not hold, or holds with other modifiers.
      {'A', 0, 0},                      {'Z', VK_CONTROL, 0},
      {'Z', VK_SHIFT, 0},               {'X', VK_MENU, 0},
      {VK_F4, 0, 0},                    {'T', 0, 0},
      {'P', 0, 0},                      {'V', VK_CONTROL, 0},
  };
  for (const KeyCase& c : cases) {
    BYTE state[256] = {};
    if (c.modifier != 0) state[c.modifier] = 0x80;
    SetKeyboardState(state);
    CommandRecorder::last = 0;
    bool alt = c.modifier == VK_MENU;
    MSG msg{recorder.window, static_cast<UINT>(alt ? WM_SYSKEYDOWN : WM_KEYDOWN), c.key,
            alt ? 0x20000001 : 1, 0, {}};
    int translated = TranslateAcceleratorA(recorder.window, keys, &msg);
    EXPECT_EQ(CommandRecorder::last, c.command) << "key " << c.key << " modifier " << int(c.modifier);
    EXPECT_EQ(translated != 0, c.command != 0) << "key " << c.key;
  }
  BYTE none[256] = {};
  SetKeyboardState(none);
  DestroyAcceleratorTable(keys);
}

TEST_F(PlayWindowTest, KeysPlayPauseStopAndMoveThroughThePlaylist) {
  for (int i = 0; i < 3; ++i) Add("item" + std::to_string(i) + ".pcm", kSmall, 60000);
  EXPECT_EQ(StatusText(0), "Idle: 1/3");
  EXPECT_EQ(TooltipText(CMD_PLAY), "Play");

  ASSERT_TRUE(PressKey('Z'));
  EXPECT_TRUE(program->engine.Playing());
  EXPECT_EQ(StatusText(0), "Playing: 1/3");
  EXPECT_EQ(TooltipText(CMD_PLAY), "Pause");
  EXPECT_EQ(TooltipText(CMD_STOP), "Stop");

  ASSERT_TRUE(PressKey('Z'));
  EXPECT_TRUE(program->engine.Paused());
  EXPECT_EQ(StatusText(0), "Paused: 1/3");
  EXPECT_EQ(TooltipText(CMD_PLAY), "Play");
  ASSERT_TRUE(PressKey(VK_CLEAR));  // the Clear key plays and pauses too
  EXPECT_EQ(StatusText(0), "Playing: 1/3");

  ASSERT_TRUE(PressKey('V'));
  EXPECT_EQ(StatusText(0), "Playing: 2/3");
  ASSERT_TRUE(PressKey(VK_RIGHT));
  EXPECT_EQ(StatusText(0), "Playing: 3/3");
  ASSERT_TRUE(PressKey('V'));  // after the last: the first
  EXPECT_EQ(StatusText(0), "Playing: 1/3");
  ASSERT_TRUE(PressKey('C'));  // before the first: the last
  EXPECT_EQ(StatusText(0), "Playing: 3/3");
  ASSERT_TRUE(PressKey(VK_LEFT));
  EXPECT_EQ(StatusText(0), "Playing: 2/3");

  ASSERT_TRUE(PressKey('X'));
  EXPECT_FALSE(program->engine.Playing());
  EXPECT_EQ(StatusText(0), "Idle: 2/3");
  EXPECT_EQ(SliderPos(), 0);
  EXPECT_EQ(StatusText(1), "00:00:00");

  // Stopped, Next and Previous only move the current node.
  ASSERT_TRUE(PressKey('V'));
  EXPECT_FALSE(program->engine.Playing());
  EXPECT_EQ(StatusText(0), "Idle: 3/3");
}

// The playlist asks the engine which node is playing: after a duplicate of
// the playing node became current, removing the original must stop
// playback before the node is freed (the thread reads it).
TEST_F(PlayWindowTest, RemovingThePlayingOriginalAfterADuplicateStopsFirst) {
  Add("a.pcm", kSmall, 60000);
  Add("b.pcm", kSmall, 60000);
  ASSERT_TRUE(PressKey('Z'));
  ASSERT_TRUE(program->engine.Playing());
  PlaylistNode* original = program->playlist.NodeAt(0);
  ASSERT_EQ(program->engine.PlayingNode(), original);
  program->playlist.DuplicateAt(0);
  ASSERT_EQ(program->playlist.Current(), program->playlist.NodeAt(0));
  ASSERT_EQ(program->playlist.NodeAt(1), original);
  EXPECT_EQ(program->engine.PlayingNode(), original);
  program->playlist.RemoveAt(1);
  EXPECT_FALSE(program->engine.Playing());
  EXPECT_EQ(program->engine.PlayingNode(), nullptr);
  EXPECT_EQ(program->playlist.Count(), 2u);
  // Removing a node that is not playing leaves playback alone.
  ASSERT_TRUE(PressKey('Z'));
  ASSERT_TRUE(program->engine.Playing());
  program->playlist.RemoveAt(1);
  EXPECT_TRUE(program->engine.Playing());
  PressKey('X');
}

TEST_F(PlayWindowTest, SettingKeysChangeTheSettings) {
  const ProgramSettings& s = program->settings.program;
  ASSERT_TRUE(PressKey('S'));
  EXPECT_TRUE(s.playback.shuffle);
  ASSERT_TRUE(PressKey('I'));
  EXPECT_TRUE(s.playback.introScan);
  ASSERT_TRUE(PressKey('D'));
  EXPECT_TRUE(s.playback.playNext);
  ASSERT_TRUE(PressKey('O'));
  EXPECT_EQ(s.playback.repeat, CMD_REPEAT_ONE);
  ASSERT_TRUE(PressKey('R'));
  EXPECT_EQ(s.playback.repeat, CMD_REPEAT_ALL);
  ASSERT_TRUE(PressKey('M', VK_CONTROL));
  EXPECT_FALSE(s.easyMove);
  ASSERT_TRUE(PressKey('T', VK_CONTROL));
  EXPECT_TRUE(program->window.alwaysOnTop);
  ASSERT_TRUE(PressKey('E', VK_CONTROL));
  EXPECT_EQ(messages.texts, std::vector<std::string>{"Sorry, equalizer not implemented yet."});
}

TEST_F(PlayWindowTest, AltF4EndsTheProgramThroughTheCloseRequest) {
  ASSERT_TRUE(PressKey(VK_F4, VK_MENU));
  Pump(50);
  EXPECT_TRUE(quitPosted);
  char text[32] = {};
  GetPrivateProfileStringA("Playlist", "LastNode", "", text, sizeof text, dir.File("KVL.ini").c_str());
  EXPECT_STREQ(text, "-1");
}

// The window reads the tick count when it decides to blink. The test sees a
// change only when it next looks, which on a busy machine can be much later
// for one change than for the next; so each change is known to have been
// made between two of the test's clock readings (`earliest`, `latest`), and
// the window's own period between two changes lies between the
// differences of those bounds.
TEST_F(PlayWindowTest, PausedTimeBlinksAboutEvery700Ms) {
  Add("long.pcm", kSmall, 120000);
  Command(CMD_PLAY);
  Command(CMD_PLAY);
  ASSERT_TRUE(program->engine.Paused());
  struct Change {
    DWORD earliest, latest;
    std::string text;
  };
  std::vector<Change> changes;
  DWORD lookedAt = GetTickCount();
  std::string shown = StatusText(1);
  Pump(3000, [&] {
    DWORD before = GetTickCount();
    std::string now = StatusText(1);
    if (now != shown) {
      changes.push_back({lookedAt, GetTickCount(), now});
      shown = now;
    }
    lookedAt = before;
  });
  ASSERT_GE(changes.size(), 3u);
  bool sawEmpty = false, sawTime = false;
  for (size_t i = 0; i < changes.size(); ++i) {
    sawEmpty = sawEmpty || changes[i].text.empty();
    sawTime = sawTime || changes[i].text.size() == 8;
    if (i > 0) {
      const Change& last = changes[i - 1];
      EXPECT_NE(changes[i].text, last.text);
      EXPECT_GE(changes[i].latest - last.earliest, 700u) << "change " << i;
      EXPECT_LT(static_cast<int32_t>(changes[i].earliest - last.latest), 2000) << "change " << i;
    }
  }
  EXPECT_TRUE(sawEmpty);
  EXPECT_TRUE(sawTime);
  Command(CMD_STOP);
  EXPECT_EQ(StatusText(1), "00:00:00");
}

RECT ClientRect(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return r;
}

RECT StatusPartRect(HWND bar, int part) {
  RECT r{};
  SendMessageA(bar, SB_GETRECT, part, reinterpret_cast<LPARAM>(&r));
  RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  return r;
}

// Pixels of a window's area that differ from the area's most common colour.
int InkPixels(HWND window, RECT r) {
  int w = r.right - r.left, h = r.bottom - r.top;
  HDC source = GetDC(window);
  HDC dc = CreateCompatibleDC(source);
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(source, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  BitBlt(dc, 0, 0, w, h, source, r.left, r.top, SRCCOPY);
  GdiFlush();
  const auto* pixels = static_cast<const uint32_t*>(bits);
  std::map<uint32_t, int> counts;
  for (int i = 0; i < w * h; ++i) ++counts[pixels[i] & 0xFFFFFF];
  auto background = std::max_element(counts.begin(), counts.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  int ink = w * h - background->second;
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(window, source);
  return ink;
}

TEST_F(PlayWindowTest, PlayingWindowFollowsThePosition) {
  Add("long.pcm", kSmall, 120000);
  Command(CMD_PLAY);
  ASSERT_TRUE(program->engine.Playing());
  EXPECT_EQ(StatusText(0), "Playing: 1/1");
  std::string shot = BuildDirFile("kvl_play_window_playing.bmp");
  if (!shot.empty()) {
    EXPECT_TRUE(SaveWindowPicture(window, shot.c_str()));
  }
  // The title shows over the sunken frame around it, also when only the
  // frame is repainted.
  HWND title = GetDlgItem(window, IDC_TITLE);
  HWND frame = nullptr;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if ((GetWindowLongA(child, GWL_STYLE) & SS_SUNKEN) != 0) {
      char cls[16] = {};
      GetClassNameA(child, cls, sizeof cls);
      if (lstrcmpiA(cls, "Static") == 0) frame = child;
    }
  }
  ASSERT_NE(frame, nullptr);
  RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  EXPECT_GT(InkPixels(title, ClientRect(title)), 20);
  // While paused the thread posts no positions of its own.
  Command(CMD_PLAY);
  ASSERT_TRUE(program->engine.Paused());
  PostMessageA(window, PM_POSITION, 60000, 120000);
  Pump(50);
  EXPECT_EQ(SliderPos(), 350);
  PostMessageA(window, PM_POSITION, 130000, 0);  // a node of time 0: the end
  Pump(50);
  EXPECT_EQ(SliderPos(), 700);
  Command(CMD_STOP);
  EXPECT_EQ(SliderPos(), 0);
  EXPECT_EQ(StatusText(0), "Idle: 1/1");
}

TEST_F(PlayWindowTest, TimePartShowsTheWholeLongTime) {
  auto inkOf = [&](const char* text) {
    SendMessageA(status, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>(text));
    return InkPixels(status, StatusPartRect(status, 1));
  };
  // The last digit of "00:00:00" must show as fully as a digit alone.
  int digit = inkOf("0") - inkOf("");
  int lastDigit = inkOf("00:00:00") - inkOf("00:00:0");
  ASSERT_GT(digit, 0);
  EXPECT_EQ(lastDigit, digit);
  int widest = inkOf("88:88:88") - inkOf("88:88:8");
  EXPECT_EQ(widest, inkOf("8") - inkOf(""));
}

TEST_F(PlayWindowTest, ClickOnTheSliderPutsTheThumbUnderTheCursor) {
  Add("item.pcm", kSmall, 70000);
  RECT channel{};
  SendMessageA(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  int middle = (channel.left + channel.right) / 2;
  int y = (channel.top + channel.bottom) / 2;
  SendMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(middle, y));
  EXPECT_TRUE(program->engine.Dragging());
  EXPECT_NEAR(SliderPos(), 350, 3);
  // Dragging refreshes the time display (70 s: a tenth of a second per step).
  int dragTo = middle + (channel.right - channel.left) / 7;
  SendMessageA(slider, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(dragTo, y));
  int seconds = SliderPos() / 10;
  EXPECT_GT(seconds, 35);
  char expected[16];
  wsprintfA(expected, "00:%02d:%02d", seconds / 60, seconds % 60);
  EXPECT_EQ(StatusText(1), expected);
  SendMessageA(slider, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(middle, y));
  SendMessageA(slider, WM_LBUTTONUP, 0, MAKELPARAM(middle, y));
  EXPECT_FALSE(program->engine.Dragging());
  EXPECT_NEAR(SliderPos(), 350, 3);
  // At the channel's ends the thumb reaches the ends of the range.
  SendMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(channel.left, y));
  SendMessageA(slider, WM_LBUTTONUP, 0, MAKELPARAM(channel.left, y));
  EXPECT_EQ(SliderPos(), 0);
  SendMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(channel.right, y));
  SendMessageA(slider, WM_LBUTTONUP, 0, MAKELPARAM(channel.right, y));
  EXPECT_EQ(SliderPos(), 700);
}

// The playback thread posts no position while the slider is held, but one
// it posted just before the button went down arrives while it is held. The
// slider belongs to the user until the release: that position must not
// move it, and the release seeks to where the user put it, not to where
// playback was (seen once in 50 clicks: sought to 0.8 s instead of 2 s).
TEST_F(PlayWindowTest, AHeldSliderKeepsItsPlaceAndTheReleaseSeeksThere) {
  Add("long.pcm", kSmall, 120000);
  Command(CMD_PLAY);
  ASSERT_TRUE(program->engine.Playing());
  RECT channel{};
  SendMessageA(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  const int y = (channel.top + channel.bottom) / 2;
  // Holds the slider at x, hands the window a stale position, releases it;
  // returns where the slider was held. Nothing else is dispatched while it
  // is held: the slider follows the mouse while dragged, and the display's
  // cursor is shared with other test programs.
  auto holdAndRelease = [&](int x) {
    SendMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    EXPECT_TRUE(program->engine.Dragging());
    const int held = SliderPos();
    SendMessageA(window, PM_POSITION, 800, 120000);  // where playback was: 0.8 s
    EXPECT_EQ(SliderPos(), held);
    SendMessageA(slider, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    EXPECT_FALSE(program->engine.Dragging());
    return held;
  };
  // While playing.
  EXPECT_NEAR(holdAndRelease((channel.left + channel.right) / 2), 350, 3);
  // While paused the time stands still: the seek lands exactly on the
  // slider's time, and playing on continues from there.
  Command(CMD_PLAY);
  ASSERT_TRUE(program->engine.Paused());
  const int held = holdAndRelease(channel.left + (channel.right - channel.left) * 3 / 4);
  EXPECT_GT(held, 500);
  const int32_t target = MulDiv(held, 120000, 700);
  EXPECT_TRUE(PumpUntil([&] { return program->engine.CurrentPosition() == target; }))
      << "sought to " << program->engine.CurrentPosition() << " ms, the slider was released at " << target
      << " ms";
  Command(CMD_PLAY);
  ASSERT_FALSE(program->engine.Paused());
  EXPECT_TRUE(PumpUntil([&] { return program->engine.CurrentPosition() > target; }));
  EXPECT_GE(SliderPos(), held);
  Command(CMD_STOP);
}

// The engine's pause puts the slider at the time played, except while the
// user holds it.
TEST_F(PlayWindowTest, PausingLeavesAHeldSliderWhereTheUserPutIt) {
  Add("long.pcm", kSmall, 120000);
  Command(CMD_PLAY);
  ASSERT_TRUE(program->engine.Playing());
  RECT channel{};
  SendMessageA(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  int y = (channel.top + channel.bottom) / 2;
  int x = channel.left + (channel.right - channel.left) * 3 / 4;
  SendMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  const int held = SliderPos();
  Command(CMD_PLAY);  // pause
  ASSERT_TRUE(program->engine.Paused());
  EXPECT_EQ(SliderPos(), held);
  SendMessageA(slider, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  Command(CMD_STOP);
}

// An item whose plug-in cannot tell its time (an MVE movie without its time
// walk) has no slider scale: the time display counts the time played.
TEST_F(PlayWindowTest, ANodeOfUnknownTimeShowsTheTimePlayed) {
  PlaylistNode* node = Add("long.pcm", kSmall, 120000);
  ASSERT_NE(node, nullptr);
  AudioFilePlugin* plugin = node->AudioPlugin;
  ASSERT_NE(plugin, nullptr);
  // TESTPCM tells its time; without its GetTime the time stays unknown.
  struct Restore {
    AudioFilePlugin* plugin;
    decltype(AudioFilePlugin::GetTime) getTime;
    ~Restore() { plugin->GetTime = getTime; }
  } restore{plugin, plugin->GetTime};
  plugin->GetTime = nullptr;
  node->Time = -1;
  Command(CMD_PLAY);
  ASSERT_TRUE(program->engine.Playing());
  ASSERT_EQ(node->Time, -1);
  EXPECT_TRUE(PumpUntil([&] { return StatusText(1) >= "00:00:02"; })) << StatusText(1);
  EXPECT_EQ(StatusText(1).size(), 8u);
  // Nothing remains to be counted down: the other mode shows the same.
  Command(CMD_TIME_REMAINING);
  EXPECT_GE(StatusText(1), "00:00:02");
  Command(CMD_TIME_ELAPSED);
  Command(CMD_STOP);
  EXPECT_EQ(StatusText(1), "00:00:00");
}

TEST_F(PlayWindowTest, EasyMoveDragsTheWindowByItsClientArea) {
  RECT before{};
  GetWindowRect(window, &before);
  POINT grab{5, 60};
  POINT screen = grab;
  ClientToScreen(window, &screen);
  SetCursorPos(screen.x, screen.y);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab.x, grab.y));
  EXPECT_EQ(GetCapture(), window);
  SetCursorPos(screen.x + 30, screen.y + 20);
  SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x + 30, grab.y + 20));
  SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(grab.x + 30, grab.y + 20));
  EXPECT_EQ(GetCapture(), nullptr);
  RECT after{};
  GetWindowRect(window, &after);
  EXPECT_EQ(after.left - before.left, 30);
  EXPECT_EQ(after.top - before.top, 20);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  // Switched off, a press in the client area moves nothing.
  Command(CMD_EASY_MOVE);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab.x, grab.y));
  EXPECT_EQ(GetCapture(), nullptr);
}

// The toolbar's pictures are 16 x 16: no row is cut.
TEST_F(PlayWindowTest, ToolbarPicturesAreWhole) {
  HWND toolbar = FindWindowExA(GetDlgItem(window, IDC_TOOLBAR_HOLDER), nullptr, TOOLBARCLASSNAMEA, nullptr);
  ASSERT_NE(toolbar, nullptr);
  auto images = reinterpret_cast<HIMAGELIST>(SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0));
  ASSERT_NE(images, nullptr);
  int width = 0, height = 0;
  ASSERT_TRUE(ImageList_GetIconSize(images, &width, &height));
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 16);
  EXPECT_EQ(ImageList_GetImageCount(images), 9);
}

// Progress windows follow the program's EasyMove setting, also when it
// changes while one is open.
TEST_F(PlayWindowTest, ProgressWindowsFollowEasyMove) {
  HWND progress = kvl::ui::OpenProgress(window, kvl::ui::kProgressDialog, "Playlist loading");
  ASSERT_NE(progress, nullptr);
  auto dragBy = [&](int dx) {
    RECT before{};
    GetWindowRect(progress, &before);
    POINT grab{3, 3};
    POINT screen = grab;
    ClientToScreen(progress, &screen);
    SetCursorPos(screen.x, screen.y);
    SendMessageA(progress, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab.x, grab.y));
    SetCursorPos(screen.x + dx, screen.y);
    SendMessageA(progress, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x + dx, grab.y));
    SendMessageA(progress, WM_LBUTTONUP, 0, MAKELPARAM(grab.x + dx, grab.y));
    RECT after{};
    GetWindowRect(progress, &after);
    return after.left - before.left;
  };
  EXPECT_EQ(dragBy(25), 25);  // on by default
  Command(CMD_EASY_MOVE);
  EXPECT_EQ(dragBy(25), 0);
  Command(CMD_EASY_MOVE);
  EXPECT_EQ(dragBy(-10), -10);
  kvl::ui::CloseProgress();
}

TEST_F(PlayWindowTest, DialogCommandsReportDialogsThatCannotBeCreated) {
  ASSERT_TRUE(PressKey('O', VK_CONTROL));
  ASSERT_TRUE(PressKey(VK_F1));
  EXPECT_EQ(messages.texts,
            (std::vector<std::string>{"Failed to create options dialog!", "Failed to create info dialog!"}));
  messages.texts.clear();
  std::vector<std::string> opened;
  program->actions.openOptions = [&](HWND owner) {
    opened.push_back("options");
    EXPECT_EQ(owner, window);
    return window;  // any window: the dialog exists
  };
  program->actions.openInfo = [&](HWND) {
    opened.push_back("info");
    return HWND{nullptr};
  };
  Command(CMD_OPTIONS);
  Command(CMD_INFO);
  EXPECT_EQ(opened, (std::vector<std::string>{"options", "info"}));
  EXPECT_EQ(messages.texts, std::vector<std::string>{"Failed to create info dialog!"});
}

TEST_F(PlayWindowTest, FileCommandsStartTheirActions) {
  std::vector<int> started;
  program->actions.addFiles = [&](HWND owner) { started.push_back(owner == window ? 1 : -1); };
  program->actions.scanFiles = [&](HWND) { started.push_back(2); };
  program->actions.loadLists = [&](HWND) { started.push_back(3); };
  program->actions.togglePlaylistWindow = [&] { started.push_back(4); };
  ASSERT_TRUE(PressKey('A', VK_CONTROL));
  ASSERT_TRUE(PressKey('F', VK_CONTROL));
  ASSERT_TRUE(PressKey('L', VK_CONTROL));
  ASSERT_TRUE(PressKey(VK_INSERT));
  ASSERT_TRUE(PressKey('P', VK_CONTROL));
  EXPECT_EQ(started, (std::vector<int>{1, 2, 3, 3, 4}));
}

class PlayWindowDropTest : public PlayWindowTest {
 protected:
  void SetUp() override { Prepare(); }

  void StartWithDropMode(const char* mode) {
    Start(std::string("[Playlist]\nAutoLoad=off\nDropSupport=") + mode + "\n");
    program->actions.inform = [&](HWND, const std::string& text) { informed.push_back(text); };
    FileAction record = [&](HWND owner, const char* path) -> DWORD {
      EXPECT_EQ(owner, window);
      HWND progress = kvl::ui::ProgressWindow();
      char caption[260] = {};
      if (progress != nullptr) GetWindowTextA(progress, caption, sizeof caption);
      calls.push_back(ui::FileNamePart(path) + " under " + caption);
      if (cancelAt == calls.size()) kvl::ui::RequestCancel();
      return found;
    };
    program->actions.addFile = record;
    program->actions.scanFile = record;
    program->actions.loadList = record;
  }

  void Drop(const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back(dir.File(name));
    SendMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(kvl::test::MakeFileDrop(paths, {20, 20})), 0);
  }

  std::vector<std::string> calls;
  std::vector<std::string> informed;
  DWORD found = 0;
  size_t cancelAt = 0;
};

TEST_F(PlayWindowDropTest, ScanDropReportsWhatWasFound) {
  StartWithDropMode("scan");
  Drop({"a.dat", "b.dat", "c.dat"});
  EXPECT_EQ(calls, (std::vector<std::string>{"a.dat under File search", "b.dat under File search",
                                             "c.dat under File search"}));
  EXPECT_EQ(informed, std::vector<std::string>{"Found no files."});
  found = 2;
  Drop({"a.dat", "b.dat", "c.dat"});
  EXPECT_EQ(informed.back(), "Found 6 files.");
  Drop({"d.dat"});
  EXPECT_EQ(calls.back(), "d.dat under File search: d.dat");
  EXPECT_EQ(informed.back(), "Found 2 files.");
  EXPECT_EQ(kvl::ui::ProgressWindow(), nullptr);
}

TEST_F(PlayWindowDropTest, AddAndLoadDropsRunEachFileUnderItsText) {
  StartWithDropMode("add");
  Drop({"one.pcm"});
  Drop({"x.pcm", "y.pcm"});
  EXPECT_EQ(calls, (std::vector<std::string>{"one.pcm under File verification: one.pcm",
                                             "x.pcm under File verification",
                                             "y.pcm under File verification"}));
  session->End();
  calls.clear();
  StartWithDropMode("load");
  Drop({"list.zpl"});
  EXPECT_EQ(calls, std::vector<std::string>{"list.zpl under Playlist loading: list.zpl"});
  EXPECT_TRUE(informed.empty());
}

TEST_F(PlayWindowDropTest, CancelStopsTheBatchAfterTheCurrentFile) {
  StartWithDropMode("add");
  cancelAt = 2;
  Drop({"a", "b", "c", "d"});
  EXPECT_EQ(calls.size(), 2u);
}

void CALLBACK DismissPopup(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  g_look.shown = FindWindowA("#32768", nullptr) != nullptr;
  EndMenu();
}

TEST_F(PlayWindowDropTest, AskWithThePopupDismissedDoesNothing) {
  StartWithDropMode("ask");
  g_look = {};
  SetTimer(nullptr, 0, 300, &DismissPopup);
  Drop({"a.pcm"});
  EXPECT_TRUE(g_look.shown);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(informed.empty());
}

// The last playlist at start-up, loaded through the playlist-file action.
struct AutoLoadCase {
  const char* name;
  const char* ini;
  bool loaded;
  const char* state;  // status part 0 afterwards
};

class PlayWindowAutoLoadTest : public PlayWindowTest,
                               public ::testing::WithParamInterface<AutoLoadCase> {
 protected:
  void SetUp() override { Prepare(); }
};

TEST_P(PlayWindowAutoLoadTest, LoadsTheLastPlaylistAndPlaysWhenAsked) {
  const AutoLoadCase& c = GetParam();
  std::vector<std::string> items;
  for (int i = 0; i < 3; ++i) {
    items.push_back(dir.File("item" + std::to_string(i) + ".pcm"));
    kvl::test::WriteFileBytes(items.back(), TestPcmFile(kSmall, TestPcm(kSmall, 60000)));
  }
  std::vector<std::string> loaded;
  program->actions.loadList = [&](HWND, const char* path) -> DWORD {
    loaded.push_back(ui::FileNamePart(path));
    EXPECT_NE(kvl::ui::ProgressWindow(), nullptr);
    for (const std::string& item : items) AddFile(item);
    return 3;
  };
  Start(std::string("[Playback]\nBufferSize=16\n[Playlist]\nPlayNext=off\n") + c.ini);
  EXPECT_EQ(loaded, c.loaded ? std::vector<std::string>{"last.zpl"} : std::vector<std::string>{});
  EXPECT_EQ(StatusText(0), c.state);
  EXPECT_EQ(kvl::ui::ProgressWindow(), nullptr);
  program->engine.Stop();
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PlayWindowAutoLoadTest,
    ::testing::Values(
        AutoLoadCase{"LastNode", "LastPlaylist=C:\\lists\\last.zpl\nLastNode=1\n", true, "Idle: 2/3"},
        AutoLoadCase{"LastNodePastTheEnd", "LastPlaylist=last.zpl\nLastNode=7\n", true, "Idle: 1/3"},
        AutoLoadCase{"AutoPlay", "LastPlaylist=last.zpl\nLastNode=2\nAutoPlay=on\n", true,
                     "Playing: 3/3"},
        AutoLoadCase{"AutoLoadOff", "LastPlaylist=last.zpl\nAutoLoad=off\nAutoPlay=on\n", false,
                     "Idle"},
        AutoLoadCase{"NoLastPlaylist", "AutoPlay=on\n", false, "Idle"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvl::player::test
