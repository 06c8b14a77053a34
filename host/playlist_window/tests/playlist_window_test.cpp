// The playlist window in this process, opened from the play window as
// KVL.exe opens it (the program session, KVL's resources linked in), in
// both styles. Commands arrive as WM_COMMAND, through accelerator table
// 102 or as list notifications; what the window shows is read back from
// its list, buttons, menu bar and toolbar. Popups are recorded instead of
// shown, and the dialogs behind load, add, scan and save are recorders.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "host/app/program_actions.h"
#include "host/app/program_session.h"
#include "host/commands/playlist_files.h"
#include "host/commands/program_context.h"
#include "host/player/kvl_resources.h"
#include "host/player/play_window.h"
#include "host/player/tests/player_test_support.h"
#include "host/player/window_picture.h"
#include "host/playlist_window/playlist_window.h"
#include "host/playlist_window/playlist_window_resources.h"
#include "host/plugins/probe_rounds.h"
#include "host/plugins/reporting.h"
#include "host/plugins/text_fields.h"
#include "tests/support/captured_reports.h"
#include "tests/support/file_drop.h"
#include "tests/support/modal_script.h"
#include "tests/support/plugin_test_host.h"

namespace kvl::playlist_window {
namespace {

using player::test::BuildDirFile;
using player::test::PcmSpec;
constexpr PcmSpec kSmall{8000, 1, 8};

// A node that no plug-in backs, with the fields the rows show.
PlaylistNode* MakeNode(const char* title, LONG time, const char* resource = "C:\\A\\X.GRP",
                       DWORD start = 0, DWORD length = 100) {
  PlaylistNode* node = kvl::test::NewNode("NONE", "NOPE", resource, "DATA", start, length);
  host::CopyToField(node->AudioTitle, title);
  node->Time = time;
  return node;
}

// File Info's plug-in: records the node and owner it was called with.
PlaylistNode* infoNode = nullptr;
HWND infoOwner = nullptr;
void WINAPI RecordInfoBox(PlaylistNode* node, HWND owner) {
  infoNode = node;
  infoOwner = owner;
}

// A file-information box during which the play window's "&Playlist Window"
// command arrives (its owner's owner is the play window); records the
// owner when it is still a window afterwards.
void WINAPI ToggleDuringInfoBox(PlaylistNode* node, HWND owner) {
  SendMessageA(GetWindow(owner, GW_OWNER), WM_COMMAND, CMD_PLAYLIST, 0);
  infoNode = node;
  infoOwner = IsWindow(owner) ? owner : nullptr;
}

struct Popup {
  HMENU menu;
  POINT at;
};

class PlaylistWindowTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    std::string plugins = dir.Subdir("Plugins");
    kvl::test::CopyFiles(kvl::test::DistDir() + "Plugins\\", plugins, {"rawfile.dll"});
    kvl::test::CopyFiles(kvl::test::TestPluginDir(), plugins, {"test_pcm_plugin.dll"});
    SetPopupTracker([this](HMENU menu, POINT at, HWND) {
      popups.push_back({menu, at});
      int command = popupAnswer;
      popupAnswer = 0;
      return command;
    });
    Start();
  }

  void Start() {
    // NoTime is off so that the engine's test items know their times.
    kvl::test::WriteFileText(dir.File("KVL.ini"),
                             std::string("[Playlist]\nNoTime=off\nAutoLoad=off\nPlayNext=off\n"
                                         "DropSupport=add\nPlaylistType=") +
                                 GetParam() + "\n[Playback]\nBufferSize=16\n");
    program = std::make_unique<app::Program>();
    program->instance = GetModuleHandleA(nullptr);
    program->location = {dir.Path(), dir.File("KVL.ini")};
    app::InstallProgramActions(*program);
    InstallPlaylistWindow(*program);
    app::ProgramActions& a = program->actions;
    const std::vector<std::pair<std::function<void(HWND)>*, std::string>> recorded = {
        {&a.addFiles, "add files"},         {&a.scanFiles, "scan files"},
        {&a.loadLists, "load lists"},       {&a.addDirectory, "add directory"},
        {&a.scanDirectory, "scan directory"}, {&a.saveListAs, "save list"}};
    for (const auto& [action, name] : recorded) {
      *action = [this, name = name](HWND owner) { dialogs.push_back({name, owner}); };
    }
    session = std::make_unique<app::ProgramSession>(*program);
    playWindow = session->Start(nullptr);
    ASSERT_NE(playWindow, nullptr);
  }

  void TearDown() override {
    if (session) session->End();
    session.reset();
    program.reset();
    SetPopupTracker(nullptr);
  }

  bool Resizable() const { return std::string(GetParam()) == "window"; }

  // --- the program ---
  void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message != WM_QUIT) session->Dispatch(msg);
    }
  }
  // A key press as the message loop receives it, addressed to `target`;
  // true when an accelerator took it.
  bool PressKey(HWND target, UINT key, BYTE modifier = 0, bool pump = true) {
    BYTE keys[256] = {};
    if (modifier != 0) keys[modifier] = 0x80;
    SetKeyboardState(keys);
    MSG msg{target, static_cast<UINT>(modifier == VK_MENU ? WM_SYSKEYDOWN : WM_KEYDOWN), key,
            modifier == VK_MENU ? 0x20000001 : 1, 0, {}};
    bool taken = session->TranslateKeys(msg);
    BYTE none[256] = {};
    SetKeyboardState(none);
    if (pump) Pump();
    return taken;
  }
  HWND Open() {
    EXPECT_TRUE(PressKey(playWindow, 'P', VK_CONTROL));
    window = program->playlistWindow;
    list = GetDlgItem(window, IDC_PLAYLIST);
    Pump();
    return window;
  }
  void Command(int id) {
    SendMessageA(window, WM_COMMAND, id, 0);
    Pump();
  }
  // Appends the node keeping the time it was made with (no plug-in backs
  // it, so appending would make it unknown).
  PlaylistNode* Append(PlaylistNode* node) {
    LONG time = node->Time;
    program->playlist.AppendNode(node);
    node->Time = time;
    Pump();
    return node;
  }
  PlaylistNode* AddItem(const std::string& name, uint32_t ms) {
    std::string path = dir.File(name);
    kvl::test::WriteFileBytes(path, player::test::TestPcmFile(kSmall, player::test::TestPcm(kSmall, ms)));
    host::ProbeProgress progress;
    host::OfferFile(program->plugins, {}, path.c_str(), progress,
                    [&](PlaylistNode* node) { program->playlist.AppendNode(node); });
    Pump();
    return program->playlist.Tail();
  }

  // --- what the window shows ---
  int Rows() { return static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); }
  std::string Cell(int row, int column) {
    char text[300] = {};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return text;
  }
  std::vector<std::string> Column(int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < Rows(); ++row) texts.push_back(Cell(row, column));
    return texts;
  }
  std::vector<int> Selected() {
    std::vector<int> rows;
    for (int row = ListView_GetNextItem(list, -1, LVNI_SELECTED); row >= 0;
         row = ListView_GetNextItem(list, row, LVNI_SELECTED)) {
      rows.push_back(row);
    }
    return rows;
  }
  void Select(const std::vector<int>& rows) {
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    for (int row : rows) ListView_SetItemState(list, row, LVIS_SELECTED, LVIS_SELECTED);
    Pump();
  }
  // Dialog: the button; resizable: the menu item, checked against the
  // toolbar button where there is one.
  bool Enabled(int command) {
    if (!Resizable()) return IsWindowEnabled(GetDlgItem(window, command)) != FALSE;
    UINT state = GetMenuState(GetMenu(window), command, MF_BYCOMMAND);
    bool menu = (state & MF_GRAYED) == 0;
    HWND toolbar = GetDlgItem(window, IDC_PLAYLIST_TOOLBAR);
    if (SendMessageA(toolbar, TB_COMMANDTOINDEX, command, 0) >= 0 && command != CMD_PLAY) {
      EXPECT_EQ(SendMessageA(toolbar, TB_ISBUTTONENABLED, command, 0) != 0, menu) << command;
    }
    return menu;
  }
  // A list notification as the list view sends it.
  void NotifyList(UINT code, int item = -1, int subItem = 0, POINT at = {}) {
    NMITEMACTIVATE info{};
    info.hdr.hwndFrom = list;
    info.hdr.idFrom = IDC_PLAYLIST;
    info.hdr.code = code;
    info.iItem = item;
    info.iSubItem = subItem;
    info.ptAction = at;
    SendMessageA(window, WM_NOTIFY, IDC_PLAYLIST, reinterpret_cast<LPARAM>(&info));
    Pump();
  }
  POINT RowPoint(int row) {
    RECT r{};
    ListView_GetItemRect(list, row, &r, LVIR_LABEL);
    return {r.left + 3, (r.top + r.bottom) / 2};
  }
  std::string Key(const char* section, const char* key) {
    char text[64] = {};
    GetPrivateProfileStringA(section, key, "<missing>", text, sizeof text, dir.File("KVL.ini").c_str());
    return text;
  }
  int PlayButtonImage() {
    TBBUTTONINFOA info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_IMAGE;
    SendMessageA(GetDlgItem(window, IDC_PLAYLIST_TOOLBAR), TB_GETBUTTONINFOA, CMD_PLAY,
                 reinterpret_cast<LPARAM>(&info));
    return info.iImage;
  }
  std::string Tooltip(int command) {
    NMTTDISPINFOA tip{};
    tip.hdr.idFrom = static_cast<UINT_PTR>(command);
    tip.hdr.code = TTN_GETDISPINFOA;
    SendMessageA(window, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
    char text[64] = {};
    LoadStringA(tip.hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(tip.lpszText)), text, sizeof text);
    return text;
  }

  kvl::test::TempDir dir;
  kvl::test::CapturedReports messages;
  std::unique_ptr<app::Program> program;
  std::unique_ptr<app::ProgramSession> session;
  HWND playWindow = nullptr;
  HWND window = nullptr;
  HWND list = nullptr;
  std::vector<Popup> popups;
  int popupAnswer = 0;
  std::vector<std::pair<std::string, HWND>> dialogs;
};

TEST_P(PlaylistWindowTest, CtrlPOpensTheWindowWithItsColumnsAndRowsAndClosesIt) {
  Append(MakeNode("unknown", -1));
  Append(MakeNode("short of an hour", 3599999));
  Append(MakeNode("an hour", 3600000, "D:\\B\\Y.WAD", 4294967295u, 20000));
  program->playlist.SetCurrent(program->playlist.NodeAt(1));
  ASSERT_NE(Open(), nullptr);
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  EXPECT_EQ(std::string(name), Resizable() ? "OWZ Playlist" : "#32770");
  GetWindowTextA(window, name, sizeof name);
  EXPECT_EQ(std::string(name), "KVL Playlist");
  EXPECT_EQ(GetWindow(window, GW_OWNER), playWindow);
  EXPECT_EQ(GetMenu(window) != nullptr, Resizable());
  EXPECT_NE(GetWindowLongA(list, GWL_STYLE) & LVS_EDITLABELS, 0);

  const char* headers[] = {"Audio File Title", "Time", "AF Type", "Resource File Name     ",
                           "RF Type", "RF Data String", "    File Start", "    File Length"};
  for (int i = 0; i < 8; ++i) {
    char text[64] = {};
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = text;
    column.cchTextMax = sizeof text;
    ASSERT_TRUE(SendMessageA(list, LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&column))) << i;
    EXPECT_STREQ(text, headers[i]);
    EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, (i == 1 || i >= 6) ? LVCFMT_RIGHT : LVCFMT_LEFT) << i;
  }
  EXPECT_EQ(ListView_GetColumnWidth(list, 0), 245);
  EXPECT_EQ(ListView_GetColumnWidth(list, 1), 35);

  EXPECT_EQ(Column(0), (std::vector<std::string>{"unknown", "short of an hour", "an hour"}));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"N/A", "59:59", "1:00:00"}));
  EXPECT_EQ(Cell(2, 2), "NONE");
  EXPECT_EQ(Cell(2, 3), "D:\\B\\Y.WAD");
  EXPECT_EQ(Cell(2, 4), "NOPE");
  EXPECT_EQ(Cell(2, 5), "DATA");
  EXPECT_EQ(Cell(2, 6), "4294967295");
  EXPECT_EQ(Cell(2, 7), "20000");
  // The current node's row is selected and focused.
  EXPECT_EQ(Selected(), std::vector<int>{1});
  EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), 1);

  // The play window's menu shows the window as open.
  player::CheckMainMenu(*program, GetSubMenu(program->menu, 0));
  EXPECT_NE(GetMenuState(GetSubMenu(program->menu, 0), CMD_PLAYLIST, MF_BYCOMMAND) & MF_CHECKED, 0u);

  // The picture is read from the screen, which other test programs share:
  // the window goes on top of them for it.
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  std::string picture = BuildDirFile(std::string("kvl_playlist_window_") + GetParam() + ".bmp");
  EXPECT_TRUE(player::SaveWindowPicture(window, picture.c_str())) << picture;
  SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  RECT before{};
  GetWindowRect(window, &before);
  EXPECT_TRUE(PressKey(playWindow, 'P', VK_CONTROL));
  EXPECT_EQ(program->playlistWindow, nullptr);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(Key("PlaylistWindow", "PosX"), std::to_string(before.left));
  EXPECT_EQ(Key("PlaylistWindow", "PosY"), std::to_string(before.top));
  EXPECT_EQ(Key("PlaylistWindow", "SizeX"),
            Resizable() ? std::to_string(before.right - before.left) : "<missing>");
  // Appends while it is closed add no rows; the list lives on.
  Append(MakeNode("later", 1000));
  EXPECT_EQ(program->playlist.Count(), 4u);

  // Opened again at the remembered place, with every node.
  WritePrivateProfileStringA("PlaylistWindow", "PosX", "40", dir.File("KVL.ini").c_str());
  WritePrivateProfileStringA("PlaylistWindow", "PosY", "30", dir.File("KVL.ini").c_str());
  if (Resizable()) WritePrivateProfileStringA("PlaylistWindow", "SizeX", "620", dir.File("KVL.ini").c_str());
  Open();
  RECT after{};
  GetWindowRect(window, &after);
  EXPECT_EQ(after.left, 40);
  EXPECT_EQ(after.top, 30);
  if (Resizable()) EXPECT_EQ(after.right - after.left, 620);
  EXPECT_EQ(Rows(), 4);
  // Alt+K and WM_CLOSE close it as well.
  EXPECT_TRUE(PressKey(list, 'K', VK_MENU));
  EXPECT_EQ(program->playlistWindow, nullptr);
  Open();
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(program->playlistWindow, nullptr);
}

TEST_P(PlaylistWindowTest, CommandsAreEnabledByTheNumberOfSelectedRows) {
  for (int i = 0; i < 3; ++i) Append(MakeNode("n", 1000));
  Open();
  const int oneRow[] = {CMD_MOVE_UP, CMD_MOVE_DOWN, CMD_DUPLICATE, CMD_FILE_INFO, CMD_FILE_TITLE, CMD_PLAY};
  const int anyRow[] = {CMD_REMOVE, CMD_SAVE_FILES, CMD_CONVERT_FILES};
  using Case = std::tuple<std::vector<int>, bool, bool>;
  for (const auto& [rows, one, any] : {Case{{}, false, false}, Case{{1}, true, true}, Case{{0, 2}, false, true}}) {
    Select(rows);
    for (int command : oneRow) EXPECT_EQ(Enabled(command), one) << command << " with " << rows.size();
    for (int command : anyRow) EXPECT_EQ(Enabled(command), any) << command << " with " << rows.size();
    if (Resizable()) {
      HMENU bar = GetMenu(window);
      EXPECT_EQ((GetMenuState(bar, BAR_SELECT, MF_BYPOSITION) & MF_GRAYED) == 0, any);
      EXPECT_EQ((GetMenuState(bar, BAR_SORT, MF_BYPOSITION) & MF_GRAYED) == 0, any);
      HWND toolbar = GetDlgItem(window, IDC_PLAYLIST_TOOLBAR);
      EXPECT_NE(SendMessageA(toolbar, TB_ISBUTTONENABLED, CMD_PLAY, 0), 0);
      for (int command : {CMD_SORT_POPUP, CMD_SELECT_ALL, CMD_INVERT_SELECTION}) {
        EXPECT_EQ(SendMessageA(toolbar, TB_ISBUTTONENABLED, command, 0) != 0, any) << command;
      }
    } else {
      for (int command : {CMD_SORT_POPUP, CMD_SELECT_POPUP}) EXPECT_EQ(Enabled(command), any) << command;
    }
  }
  // Removing the selection leaves a lone selected row: enabled again.
  Select({0, 1});
  Command(CMD_REMOVE);
  EXPECT_EQ(Selected().size(), 1u);
  EXPECT_TRUE(Enabled(CMD_MOVE_UP));
  program->playlist.SetAskFunction([](HWND, const std::string&) { return static_cast<int>(IDNO); });
  Command(CMD_CLEAR_LIST);
  EXPECT_FALSE(Enabled(CMD_REMOVE));
}

TEST_P(PlaylistWindowTest, AcceleratorTable102HoldsTheKeysOfTheWindow) {
  HACCEL table = LoadAcceleratorsA(program->instance, MAKEINTRESOURCEA(IDA_PLAYLIST_WINDOW));
  ASSERT_NE(table, nullptr);
  ACCEL keys[64] = {};
  int n = CopyAcceleratorTableA(table, keys, 64);
  DestroyAcceleratorTable(table);
  std::map<std::pair<int, int>, int> found;  // (modifier, key) -> command
  for (int i = 0; i < n; ++i) found[{keys[i].fVirt & (FALT | FCONTROL | FSHIFT), keys[i].key}] = keys[i].cmd;
  const std::map<std::pair<int, int>, int> expected = {
      {{FALT, 'A'}, 1005}, {{FALT, 'C'}, 1015}, {{FALT, 'D'}, 1014}, {{FALT, 'E'}, 1123},
      {{FALT, 'F'}, 1021}, {{FALT, 'I'}, 1067}, {{FALT, 'K'}, 1054}, {{FALT, 'L'}, 1003},
      {{FALT, 'O'}, 1077}, {{FALT, 'P'}, 1001}, {{FALT, 'R'}, 1011}, {{FCONTROL, 'S'}, 1124},
      {{FALT, 'S'}, 1004}, {{FALT, 'T'}, 1016}, {{FALT, 'U'}, 1012}, {{FALT, 'V'}, 1017},
      {{0, VK_DELETE}, 1011}, {{0, VK_RETURN}, 1001}, {{FALT, 'W'}, 1013}, {{FALT, 'X'}, 1102},
      {{FALT, 'Y'}, 1101}};
  EXPECT_EQ(found, expected);
  for (int i = 0; i < n; ++i) EXPECT_NE(keys[i].fVirt & FVIRTKEY, 0) << i;
}

TEST_P(PlaylistWindowTest, KeysReachTheWindowsCommands) {
  PlaylistNode* a = Append(MakeNode("a", 1000));
  PlaylistNode* b = Append(MakeNode("b", 1000));
  Append(MakeNode("c", 1000));
  Open();
  Select({1});
  EXPECT_TRUE(PressKey(list, 'U', VK_MENU));  // move up
  EXPECT_EQ(Column(0), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(Selected(), std::vector<int>{0});
  EXPECT_TRUE(PressKey(list, 'W', VK_MENU));  // move down
  EXPECT_EQ(Column(0), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(program->playlist.NodeAt(1), b);
  EXPECT_TRUE(PressKey(list, 'D', VK_MENU));  // duplicate: the copy above, selected
  EXPECT_EQ(Column(0), (std::vector<std::string>{"a", "b", "b", "c"}));
  EXPECT_EQ(Selected(), std::vector<int>{1});
  EXPECT_TRUE(PressKey(list, VK_DELETE));
  EXPECT_EQ(Column(0), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(PressKey(list, 'R', VK_MENU));
  EXPECT_EQ(Column(0), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(program->playlist.Head(), a);
  // The dialogs behind the file keys, owned by the playlist window.
  using Key = std::pair<UINT, std::string>;
  for (const auto& [key, name] : {Key{'L', "load lists"}, Key{'A', "add files"}, Key{'F', "scan files"},
                                  Key{'Y', "add directory"}, Key{'X', "scan directory"},
                                  Key{'S', "save list"}}) {
    dialogs.clear();
    EXPECT_TRUE(PressKey(list, key, VK_MENU)) << name;
    ASSERT_EQ(dialogs.size(), 1u) << name;
    EXPECT_EQ(dialogs[0].first, name);
    EXPECT_EQ(dialogs[0].second, window);
  }
  // Ctrl+S opens the sort popup at the sort button; its choice sorts.
  popupAnswer = CMD_REVERSE_LIST;
  EXPECT_TRUE(PressKey(list, 'S', VK_CONTROL));
  ASSERT_EQ(popups.size(), 1u);
  HMENU sortPopup = GetSubMenu(GetSubMenu(program->menu, POPUP_PLAYLIST_NODE), POPUP_NODE_SORT);
  EXPECT_EQ(popups[0].menu, sortPopup);
  EXPECT_EQ(GetMenuItemID(sortPopup, 0), static_cast<UINT>(CMD_SORT_BY_TITLE));
  RECT button{};
  if (Resizable()) {
    HWND toolbar = GetDlgItem(window, IDC_PLAYLIST_TOOLBAR);
    SendMessageA(toolbar, TB_GETITEMRECT, 29, reinterpret_cast<LPARAM>(&button));
    MapWindowPoints(toolbar, nullptr, reinterpret_cast<POINT*>(&button), 2);
  } else {
    GetWindowRect(GetDlgItem(window, CMD_SORT_POPUP), &button);
  }
  EXPECT_EQ(popups[0].at.x, button.left);
  EXPECT_EQ(popups[0].at.y, button.top);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"c", "a"}));
  // Alt+E: the "Select" popup at its button (dialog style only).
  popups.clear();
  popupAnswer = CMD_SELECT_ALL;
  PressKey(list, 'E', VK_MENU);
  if (Resizable()) {
    EXPECT_TRUE(popups.empty());
  } else {
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].menu, GetSubMenu(program->menu, POPUP_SELECT));
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1}));
  }
  popupAnswer = 0;
  // Alt+C asks about the changed list: Cancel keeps it, No clears it.
  std::vector<std::string> asked;
  program->playlist.SetAskFunction([&](HWND, const std::string& text) {
    asked.push_back(text);
    return static_cast<int>(asked.size() == 1 ? IDCANCEL : IDNO);
  });
  EXPECT_TRUE(PressKey(list, 'C', VK_MENU));
  EXPECT_EQ(Rows(), 2);
  EXPECT_TRUE(PressKey(list, 'C', VK_MENU));
  EXPECT_EQ(asked, (std::vector<std::string>(2, "Playlist has changed.\nWould you like to save it?")));
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(program->playlist.Count(), 0u);
  // Keys of the play window's table come first.
  EXPECT_TRUE(PressKey(list, 'P', VK_CONTROL));
  EXPECT_EQ(program->playlistWindow, nullptr);
}

TEST_P(PlaylistWindowTest, TitlesAreEditedInPlace) {
  Append(MakeNode("old", 1000));
  Append(MakeNode("other", 1000));
  program->playlist.SetChanged(false);
  Open();
  Select({0});
  // The edit ends when it loses the focus, and other test programs' windows
  // on the same display may take it: nothing is pumped while it is open.
  SendMessageA(window, WM_COMMAND, CMD_FILE_TITLE, 0);
  HWND edit = ListView_GetEditControl(list);
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(program->editingTitle);
  // While editing: no accelerators, no closing.
  EXPECT_FALSE(PressKey(edit, VK_DELETE, 0, false));
  EXPECT_FALSE(PressKey(edit, 'Z', 0, false));
  SendMessageA(window, WM_CLOSE, 0, 0);
  SendMessageA(window, WM_COMMAND, CMD_PLAYLIST, 0);
  EXPECT_EQ(program->playlistWindow, window);
  EXPECT_EQ(Rows(), 2);
  // Escape keeps the old title and the changed flag.
  SendMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0);
  Pump();
  EXPECT_FALSE(program->editingTitle);
  EXPECT_EQ(Cell(0, 0), "old");
  EXPECT_FALSE(program->playlist.Changed());
  // Enter commits the new text.
  SendMessageA(window, WM_COMMAND, CMD_FILE_TITLE, 0);
  edit = ListView_GetEditControl(list);
  ASSERT_NE(edit, nullptr);
  SetWindowTextA(edit, "new title");
  SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
  Pump();
  EXPECT_FALSE(program->editingTitle);
  EXPECT_STREQ(program->playlist.Head()->AudioTitle, "new title");
  EXPECT_EQ(Cell(0, 0), "new title");
  EXPECT_TRUE(program->playlist.Changed());
  // An emptied title is committed as it is. (Wine's list view reports an
  // emptied edit as a cancel, so the end of the edit is sent here as the
  // list view reports it on Windows.)
  NotifyList(LVN_BEGINLABELEDITA, 0);
  EXPECT_TRUE(program->editingTitle);
  NMLVDISPINFOA end{};
  end.hdr.hwndFrom = list;
  end.hdr.idFrom = IDC_PLAYLIST;
  end.hdr.code = LVN_ENDLABELEDITA;
  end.item.iItem = 0;
  end.item.pszText = const_cast<char*>("");
  SendMessageA(window, WM_NOTIFY, IDC_PLAYLIST, reinterpret_cast<LPARAM>(&end));
  Pump();
  EXPECT_FALSE(program->editingTitle);
  EXPECT_STREQ(program->playlist.Head()->AudioTitle, "");
  EXPECT_EQ(Cell(0, 0), "");
  // The play window shows the current node's new title.
  char shown[64] = {};
  GetDlgItemTextA(playWindow, IDC_TITLE, shown, sizeof shown);
  EXPECT_STREQ(shown, " (0:01)");
  EXPECT_TRUE(PressKey(list, 'K', VK_MENU));
  EXPECT_EQ(program->playlistWindow, nullptr);
}

TEST_P(PlaylistWindowTest, HeaderClicksAndSortCommandsReorderTheRows) {
  Append(MakeNode("b", -1, "C:\\Z\\A.GRP", 30, 1));
  Append(MakeNode("a", 5000, "C:\\A\\C.GRP", 10, 3));
  Append(MakeNode("Z", 2000, "C:\\M\\B.GRP", 20, 2));
  program->playlist.SetCurrent(program->playlist.NodeAt(2));
  Open();
  Select({2});
  const struct {
    int column;
    std::vector<std::string> titles;
  } cases[] = {
      {0, {"Z", "a", "b"}},  // byte order: upper case first
      {1, {"b", "Z", "a"}},  // unknown time first
      {3, {"a", "Z", "b"}},  // the full resource name, not its file name
      {7, {"b", "Z", "a"}},
  };
  for (const auto& c : cases) {
    program->playlist.SetChanged(false);
    NotifyList(LVN_COLUMNCLICK, -1, c.column);
    EXPECT_EQ(Column(0), c.titles) << c.column;
    EXPECT_TRUE(program->playlist.Changed());
  }
  // The selected node stays selected where it went.
  EXPECT_EQ(Selected(), std::vector<int>{1});
  EXPECT_STREQ(program->playlist.NodeAt(1)->AudioTitle, "Z");
  Command(CMD_SORT_BY_RESOURCE_TITLE);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"b", "Z", "a"}));
  Command(CMD_REVERSE_LIST);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"a", "Z", "b"}));
  EXPECT_STREQ(program->playlist.Current()->AudioTitle, "Z");
}

// A loaded playlist's lines carry no times: they are estimated as the rows
// are drawn and the play window shows its node, and sorting by time
// estimates the rest first.
TEST_P(PlaylistWindowTest, LoadedNodesShowTheirTimesAndSortByThem) {
  AddItem("long.wav", 61000);
  AddItem("short.wav", 2500);
  AddItem("middle.wav", 10000);
  std::string path = dir.File("list.zpl");
  commands::CommandContext context = commands::ProgramContext(*program);
  ASSERT_TRUE(commands::SavePlaylistAs(context, playWindow, path));
  program->playlist.ClearPlaylist();
  Open();
  EXPECT_EQ(commands::LoadPlaylists(context, playWindow, {path}), 3u);
  Pump();
  EXPECT_EQ(Rows(), 3);
  char title[300] = {};
  GetDlgItemTextA(playWindow, IDC_TITLE, title, sizeof title);
  EXPECT_EQ(std::string(title), std::string(program->playlist.Head()->AudioTitle) + " (1:01)");
  EXPECT_EQ(Column(1), (std::vector<std::string>{"1:01", "0:02", "0:10"}));

  // Loaded with the window closed, nothing drawn: the sort times them.
  program->playlist.ClearPlaylist();
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(commands::LoadPlaylists(context, playWindow, {path}), 3u);
  program->playlist.SortPlaylist(CMD_SORT_BY_TIME);
  std::vector<LONG> times;
  for (PlaylistNode* n = program->playlist.Head(); n != nullptr; n = n->Next) times.push_back(n->Time);
  EXPECT_EQ(times, (std::vector<LONG>{2500, 10000, 61000}));
}

TEST_P(PlaylistWindowTest, ClicksSelectTheRowUnderTheCursorAndRememberALoneSelection) {
  for (const char* title : {"r0", "r1", "r2", "r3"}) Append(MakeNode(title, 1000));
  Open();
  EXPECT_EQ(Selected(), std::vector<int>{0});
  NotifyList(NM_CLICK, 2, 0, RowPoint(2));
  EXPECT_EQ(Selected(), std::vector<int>{2});
  // Without a hit the selected row's node is remembered...
  NotifyList(NM_CLICK, -1, 0, {2, 2000});
  EXPECT_EQ(Selected(), std::vector<int>{2});
  // ...and selected again when the selection went away.
  Select({});
  NotifyList(NM_CLICK, -1, 0, {2, 2000});
  EXPECT_EQ(Selected(), std::vector<int>{2});
  // Invert selection that leaves nothing selected restores that row.
  Command(CMD_SELECT_ALL);
  EXPECT_EQ(Selected().size(), 4u);
  Command(CMD_INVERT_SELECTION);
  EXPECT_EQ(Selected(), std::vector<int>{2});
  Select({0, 1});
  Command(CMD_INVERT_SELECTION);
  EXPECT_EQ(Selected(), (std::vector<int>{2, 3}));
  // With three rows selected a right click opens the popup without
  // changing the selection.
  Select({0, 1, 3});
  NotifyList(NM_RCLICK, 2, 0, RowPoint(2));
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 3}));
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].menu, GetSubMenu(program->menu, POPUP_PLAYLIST_NODE));
  POINT at = RowPoint(2);
  ClientToScreen(list, &at);
  EXPECT_EQ(popups[0].at.x, at.x);
  EXPECT_EQ(popups[0].at.y, at.y);
  // A right click on one row selects it; the popup's Remove removes it.
  Select({1});
  popupAnswer = CMD_REMOVE;
  NotifyList(NM_RCLICK, 3, 0, RowPoint(3));
  EXPECT_EQ(Column(0), (std::vector<std::string>{"r0", "r1", "r2"}));
  // The right button on the window itself shows the main popup with the
  // play window's check marks; its commands reach the play window.
  popups.clear();
  popupAnswer = CMD_SHUFFLE;
  bool shuffle = program->settings.program.playback.shuffle;
  SendMessageA(window, WM_NCRBUTTONDOWN, HTCAPTION, MAKELPARAM(10, 10));
  Pump();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].menu, GetSubMenu(program->menu, POPUP_MAIN));
  EXPECT_NE(GetMenuState(popups[0].menu, CMD_PLAYLIST, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_NE(program->settings.program.playback.shuffle, shuffle);
}

TEST_P(PlaylistWindowTest, PlayingFromTheWindowKeepsThePlayingNodeSafe) {
  PlaylistNode* first = AddItem("one.pcm", 30000);
  PlaylistNode* second = AddItem("two.pcm", 30000);
  AddItem("three.pcm", 30000);
  Open();
  Select({1});
  Command(CMD_PLAY);
  ASSERT_TRUE(program->engine.Playing());
  EXPECT_EQ(program->playlist.Current(), second);
  if (Resizable()) {
    // The toolbar's Play button shows Pause and toggles pause.
    EXPECT_EQ(PlayButtonImage(), 19);
    EXPECT_EQ(Tooltip(CMD_PLAY), "Pause");
    Command(CMD_PLAY);
    EXPECT_TRUE(program->engine.Paused());
    EXPECT_EQ(PlayButtonImage(), 0);
    EXPECT_EQ(Tooltip(CMD_PLAY), "Play");
    Command(CMD_PLAY);
    EXPECT_FALSE(program->engine.Paused());
  } else {
    // The dialog's Play starts the selected node again.
    Select({0});
    Command(CMD_PLAY);
    EXPECT_TRUE(program->engine.Playing());
    EXPECT_EQ(program->engine.Stream()->Node, first);
    Select({1});
    Command(CMD_PLAY);
  }
  ASSERT_TRUE(program->engine.Playing());
  ASSERT_EQ(program->engine.Stream()->Node, second);
  // Duplicating the playing node makes the copy current; the playing node
  // plays on below it.
  Select({1});
  Command(CMD_DUPLICATE);
  EXPECT_NE(program->playlist.Current(), second);
  EXPECT_EQ(program->playlist.IndexOf(program->playlist.Current()), 1);
  EXPECT_EQ(program->engine.Stream()->Node, second);
  // Moving it keeps it playing.
  Select({2});
  Command(CMD_MOVE_DOWN);
  EXPECT_EQ(program->playlist.IndexOf(second), 3);
  EXPECT_EQ(program->engine.Stream()->Node, second);
  // Removing a selection holding the playing node stops it once and plays
  // the node that is current afterwards.
  Select({1, 3});
  Command(CMD_REMOVE);
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(program->playlist.IndexOf(second), -1);
  EXPECT_TRUE(program->engine.Playing());
  EXPECT_EQ(program->engine.Stream()->Node, program->playlist.Current());
  // A double click plays the row under the cursor.
  NotifyList(NM_DBLCLK, 0, 0, RowPoint(0));
  EXPECT_EQ(program->engine.Stream()->Node, first);
  EXPECT_EQ(Selected(), std::vector<int>{0});
  // The engine moving on selects the new current row.
  PressKey(playWindow, 'V');  // next
  EXPECT_EQ(Selected(), std::vector<int>{1});
  program->engine.Stop();
  if (Resizable()) EXPECT_EQ(PlayButtonImage(), 0);
}

TEST_P(PlaylistWindowTest, FileInfoSaveAndConvertWorkOnTheSelectedNodes) {
  AudioFilePlugin withInfo{};
  withInfo.InfoBox = &RecordInfoBox;
  PlaylistNode* a = Append(MakeNode("a", 1000));
  PlaylistNode* b = Append(MakeNode("b", 1000));
  Open();
  // A node whose plug-in is not loaded: nothing happens.
  Select({1});
  infoNode = nullptr;
  Command(CMD_FILE_INFO);
  EXPECT_EQ(infoNode, nullptr);
  b->AudioPlugin = &withInfo;
  EXPECT_TRUE(PressKey(list, 'I', VK_MENU));
  EXPECT_EQ(infoNode, b);
  EXPECT_EQ(infoOwner, window);
  b->AudioPlugin = nullptr;

  // Without the saving commands the user is told so.
  program->actions.saveNodes = nullptr;
  program->actions.convertNodes = nullptr;
  Select({0, 1});
  Command(CMD_SAVE_FILES);
  Command(CMD_CONVERT_FILES);
  EXPECT_EQ(messages.texts, (std::vector<std::string>{"Saving files is not available in this build.",
                                                      "Converting files is not available in this build."}));
  std::vector<std::pair<std::string, std::vector<PlaylistNode*>>> calls;
  program->actions.saveNodes = [&](HWND owner, const std::vector<PlaylistNode*>& nodes) {
    EXPECT_EQ(owner, window);
    calls.push_back({"save", nodes});
  };
  program->actions.convertNodes = [&](HWND, const std::vector<PlaylistNode*>& nodes) {
    calls.push_back({"convert", nodes});
  };
  EXPECT_TRUE(PressKey(list, 'V', VK_MENU));
  Select({1});
  EXPECT_TRUE(PressKey(list, 'O', VK_MENU));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].first, "save");
  EXPECT_EQ(calls[0].second, (std::vector<PlaylistNode*>{a, b}));
  EXPECT_EQ(calls[1].first, "convert");
  EXPECT_EQ(calls[1].second, std::vector<PlaylistNode*>{b});
}

TEST_P(PlaylistWindowTest, FilesDroppedOnTheWindowAreAdded) {
  std::string path = dir.File("dropped.pcm");
  kvl::test::WriteFileBytes(path, player::test::TestPcmFile(kSmall, player::test::TestPcm(kSmall, 500)));
  Open();
  SendMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(kvl::test::MakeFileDrop({path})), 0);
  Pump();
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Cell(0, 0), "dropped.pcm");
  EXPECT_EQ(Selected(), std::vector<int>{0});
}

TEST_P(PlaylistWindowTest, ResizingKeepsTheToolbarOnTopAndTheListBelow) {
  ASSERT_TRUE(Resizable()) << "the dialog has a fixed size; CTest runs this test for the window only";
  Append(MakeNode("a", 1000));
  Open();
  SetWindowPos(window, nullptr, 0, 0, 700, 400, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  RECT client{}, bar{}, rows{};
  GetClientRect(window, &client);
  HWND toolbar = GetDlgItem(window, IDC_PLAYLIST_TOOLBAR);
  GetWindowRect(toolbar, &bar);
  GetWindowRect(list, &rows);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&bar), 2);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rows), 2);
  EXPECT_EQ(bar.top, 0);
  EXPECT_EQ(bar.right - bar.left, client.right);
  EXPECT_EQ(rows.top, bar.bottom);
  EXPECT_EQ(rows.bottom, client.bottom);
  EXPECT_EQ(rows.right, client.right);
  // Thirty buttons whose tooltips are the string-table texts.
  EXPECT_EQ(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0), 30);
  using Tip = std::pair<int, std::string>;
  for (const auto& [command, text] : {Tip{CMD_CLEAR_LIST, "Clear list"}, Tip{CMD_SCAN_DIRECTORY, "Scan directory"},
                                      Tip{CMD_PLAY, "Play"}, Tip{CMD_NEXT, "Next"},
                                      Tip{CMD_SORT_POPUP, "Sort list"}}) {
    EXPECT_EQ(Tooltip(command), text) << command;
  }
}

// A convert run keeps the selected nodes from its template dialog to its
// last file. The dialog's modal loop serves every window of the program:
// Remove and Clear List of the playlist window and the play window's list
// commands arriving meanwhile change nothing, and both rows are converted.
TEST_P(PlaylistWindowTest, ASaveOrConvertRunKeepsItsNodesUntilItEnds) {
  AddItem("one.pcm", 300);
  AddItem("two.pcm", 300);
  std::string saved = dir.Subdir("Saved");
  program->settings.program.multiSaveFileName = player::kAskTemplate;
  program->playlist.SetAskFunction([](HWND, const std::string&) { return static_cast<int>(IDNO); });
  Open();
  Command(CMD_SELECT_ALL);
  int rowsInDialog = -1;
  bool enabledInDialog = true;
  kvl::test::ModalScript script;
  script.Then([&] {
    HWND dialog = kvl::test::ModalScript::FindWindowTitled("File Name Template For MultiConverting");
    if (dialog == nullptr) return false;
    enabledInDialog = IsWindowEnabled(window) != FALSE;
    SendMessageA(window, WM_COMMAND, CMD_REMOVE, 0);
    SendMessageA(window, WM_COMMAND, CMD_CLEAR_LIST, 0);
    SendMessageA(window, WM_COMMAND, CMD_PLAYLIST, 0);
    SendMessageA(playWindow, WM_COMMAND, CMD_LOAD_LIST, 0);
    SendMessageA(playWindow, WM_COMMAND, CMD_PLAYLIST, 0);
    rowsInDialog = Rows();
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    return true;
  });
  EXPECT_TRUE(script.Run([&] { SendMessageA(window, WM_COMMAND, CMD_CONVERT_FILES, 0); }));
  Pump();
  EXPECT_FALSE(enabledInDialog);
  EXPECT_EQ(rowsInDialog, 2);
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(program->playlist.Count(), 2u);
  EXPECT_EQ(program->playlistWindow, window);
  EXPECT_TRUE(IsWindowEnabled(window));
  EXPECT_FALSE(program->listBusy);
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(kvl::test::FilesIn(saved).size(), 2u);
  EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
  // Afterwards the commands work again.
  Command(CMD_REMOVE);
  EXPECT_EQ(Rows(), 0);
}

using kvl::test::CurrentFolder;

// README, "Try it", step 4: the demo playlist names its items relative to
// its folder, and KVL runs in that folder. Convert File(s) and Save File(s)
// make the program's folder current while they run; every selected item
// still opens, one file is written per item, and the folder that was
// current is current again afterwards.
TEST_P(PlaylistWindowTest, ItemsOfAPlaylistWithRelativeNamesConvertAndSave) {
  const std::string demo = dir.Subdir("Demo");
  std::string lines;
  for (std::string name : {"one.pcm", "two.pcm", "three.pcm"}) {
    std::vector<uint8_t> file = player::test::TestPcmFile(kSmall, player::test::TestPcm(kSmall, 300));
    kvl::test::WriteFileBytes(demo + name, file);
    char length[16];
    wsprintfA(length, "%lX", static_cast<unsigned long>(file.size()));
    lines += "<" + name + "> <TESTPCM> <> <" + name + "> <PLAIN> <> 0 " + length + "\r\n";
  }
  kvl::test::WriteFileText(demo + "Demo.zpl", lines);
  CurrentFolder inDemo(demo);
  commands::CommandContext context = commands::ProgramContext(*program);
  ASSERT_EQ(commands::LoadPlaylists(context, playWindow, {demo + "Demo.zpl"}), 3u);
  const std::string saved = dir.Subdir("Saved");  // ".\Saved\" beside the program
  Open();
  Command(CMD_SELECT_ALL);
  // The template dialog proposes .\Saved\; OK.
  kvl::test::ModalScript script;
  script.Then([&] {
    HWND dialog = kvl::test::ModalScript::FindWindowTitled("File Name Template For MultiConverting");
    if (dialog == nullptr) return false;
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    return true;
  });
  EXPECT_TRUE(script.Run([&] { SendMessageA(window, WM_COMMAND, CMD_CONVERT_FILES, 0); }));
  Pump();
  EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
  EXPECT_EQ(kvl::test::FilesIn(saved), (std::vector<std::string>{"one.wav", "three.wav", "two.wav"}));
  EXPECT_EQ(CurrentFolder::Now(), demo);

  // Save File(s) with the default template, no dialog: the items' bytes.
  const std::string raw = dir.Subdir("Raw");
  program->settings.program.multiSaveFileName = 1084;  // use_template
  program->settings.program.defaults.dir = ".\\Raw\\";
  Command(CMD_SELECT_ALL);
  Command(CMD_SAVE_FILES);
  EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
  ASSERT_EQ(kvl::test::FilesIn(raw).size(), 3u);
  for (const std::string& name : kvl::test::FilesIn(raw)) {  // the three items are alike
    EXPECT_EQ(kvl::test::ReadFileBytes(raw + name), kvl::test::ReadFileBytes(demo + "one.pcm")) << name;
  }
  EXPECT_EQ(CurrentFolder::Now(), demo);
}

// Alt+F4 closes the window it is pressed in: in the playlist window it
// closes that window, and the program goes on.
TEST_P(PlaylistWindowTest, AltF4ClosesThePlaylistWindowOnly) {
  Open();
  ASSERT_NE(window, nullptr);
  BYTE keys[256] = {};
  keys[VK_MENU] = 0x80;
  SetKeyboardState(keys);
  MSG press{list, WM_SYSKEYDOWN, VK_F4, 0x20000001, 0, {}};
  EXPECT_FALSE(session->TranslateKeys(press));
  session->Dispatch(press);
  BYTE none[256] = {};
  SetKeyboardState(none);
  bool quit = false;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quit = true;
      continue;
    }
    session->Dispatch(msg);
  }
  EXPECT_FALSE(quit);
  EXPECT_EQ(program->playlistWindow, nullptr);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(IsWindow(playWindow));
}

// The play window's "&Playlist Window" (and the window's own close) while
// one of the window's modal dialogs runs leaves the window open: the code
// that opened the dialog goes on in it.
TEST_P(PlaylistWindowTest, TheWindowIsNotClosedUnderItsOwnDialogs) {
  AudioFilePlugin withInfo{};
  withInfo.InfoBox = &ToggleDuringInfoBox;
  PlaylistNode* node = Append(MakeNode("a", 1000));
  Open();
  bool openInQuestion = false;
  program->playlist.SetAskFunction([&](HWND, const std::string&) {
    SendMessageA(playWindow, WM_COMMAND, CMD_PLAYLIST, 0);
    SendMessageA(window, WM_CLOSE, 0, 0);
    SendMessageA(window, WM_COMMAND, CMD_PLAYLIST, 0);
    openInQuestion = IsWindow(window) && program->playlistWindow == window;
    return static_cast<int>(IDCANCEL);
  });
  EXPECT_TRUE(PressKey(list, 'C', VK_MENU));
  EXPECT_TRUE(openInQuestion);
  EXPECT_EQ(Rows(), 1);
  node->AudioPlugin = &withInfo;
  infoOwner = nullptr;
  EXPECT_TRUE(PressKey(list, 'I', VK_MENU));
  EXPECT_EQ(infoOwner, window);
  node->AudioPlugin = nullptr;
  // Without a dialog the command closes it.
  EXPECT_TRUE(PressKey(playWindow, 'P', VK_CONTROL));
  EXPECT_EQ(program->playlistWindow, nullptr);
}

// Clear List after Yes clears only when the save succeeded; a save that was
// cancelled or failed keeps every node, as leaving the program does.
TEST_P(PlaylistWindowTest, ClearListKeepsTheListUnlessItWasSavedOrNotWanted) {
  commands::CommandContext context = commands::ProgramContext(*program);
  const std::string listPath = dir.File("list.zpl");
  const std::string nowhere = dir.File("missing\\list.zpl");
  const struct {
    const char* name;
    int answer;
    std::function<bool(HWND)> save;
    bool cleared;
  } cases[] = {
      {"yes, saved", IDYES, [&](HWND owner) { return commands::SavePlaylistAs(context, owner, listPath); }, true},
      {"yes, cancelled", IDYES, [](HWND) { return false; }, false},
      {"yes, failed", IDYES, [&](HWND owner) { return commands::SavePlaylistAs(context, owner, nowhere); }, false},
      {"no", IDNO, nullptr, true},
      {"cancel", IDCANCEL, nullptr, false},
  };
  Open();
  for (const auto& c : cases) {
    if (program->playlist.Empty()) {
      Append(MakeNode("a", 1000));
      Append(MakeNode("b", 1000));
    }
    program->playlist.SetChanged(true);
    program->playlist.SetAskFunction([&](HWND, const std::string&) { return c.answer; });
    int saves = 0;
    program->actions.savePlaylist = [&](HWND owner) {
      ++saves;
      return c.save(owner);
    };
    EXPECT_TRUE(PressKey(list, 'C', VK_MENU)) << c.name;
    EXPECT_EQ(saves, c.answer == IDYES ? 1 : 0) << c.name;
    EXPECT_EQ(Rows(), c.cleared ? 0 : 2) << c.name;
    EXPECT_EQ(program->playlist.Count(), c.cleared ? 0u : 2u) << c.name;
  }
  EXPECT_EQ(messages.texts.size(), 1u);  // the failed save's message
}

// The list view asks the window for the row as letters are typed: the first
// title from the row after the focused one that begins with them, going on
// from the top; nothing changes when no title does.
TEST_P(PlaylistWindowTest, TypingSelectsTheRowWhoseTitleBeginsWithTheLetters) {
  for (const char* title : {"alpha", "Bravo", "charlie", "delta", "echo"}) Append(MakeNode(title, 1000));
  Open();
  Select({0, 2, 4});
  ListView_SetItemState(list, 4, LVIS_FOCUSED, LVIS_FOCUSED);
  auto type = [&](char letter) {
    SendMessageA(list, WM_CHAR, letter, 1);
    Pump();
    Sleep(600);  // each letter starts a new search
  };
  type('x');
  EXPECT_EQ(Selected(), (std::vector<int>{0, 2, 4}));
  type('d');
  EXPECT_EQ(Selected(), std::vector<int>{3});
  type('b');  // past the last row and on from the top, either case
  EXPECT_EQ(Selected(), std::vector<int>{1});
  type('q');
  EXPECT_EQ(Selected(), std::vector<int>{1});
}

// Next and Previous while stopped move the current node; a lone selection
// follows it, a larger one stays.
TEST_P(PlaylistWindowTest, ALoneSelectionFollowsNextAndPreviousWhileStopped) {
  for (const char* title : {"a", "b", "c"}) Append(MakeNode(title, 1000));
  Open();
  EXPECT_EQ(Selected(), std::vector<int>{0});
  PressKey(playWindow, 'V');
  EXPECT_EQ(Selected(), std::vector<int>{1});
  PressKey(playWindow, 'C');
  PressKey(playWindow, 'C');
  EXPECT_EQ(Selected(), std::vector<int>{2});
  EXPECT_FALSE(program->engine.Playing());
  Select({0, 1});
  PressKey(playWindow, 'V');
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1}));
  EXPECT_EQ(program->playlist.Current(), program->playlist.Head());
}

// Closed while minimised, the window keeps the frame it is restored to, not
// the minimised strip, and opens with it again.
TEST_P(PlaylistWindowTest, AMinimisedWindowKeepsTheFrameItIsRestoredTo) {
  ASSERT_TRUE(Resizable()) << "the dialog has no size to keep; CTest runs this test for the window only";
  Open();
  SetWindowPos(window, nullptr, 40, 30, 620, 400, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(window, SW_MINIMIZE);
  Pump();
  ASSERT_TRUE(IsIconic(window));
  EXPECT_TRUE(PressKey(playWindow, 'P', VK_CONTROL));
  ASSERT_EQ(program->playlistWindow, nullptr);
  EXPECT_EQ(Key("PlaylistWindow", "SizeX"), "620");
  EXPECT_EQ(Key("PlaylistWindow", "SizeY"), "400");
  EXPECT_EQ(Key("PlaylistWindow", "PosX"), "40");
  EXPECT_EQ(Key("PlaylistWindow", "PosY"), "30");
  Open();
  RECT frame{};
  GetWindowRect(window, &frame);
  EXPECT_EQ(frame.right - frame.left, 620);
  EXPECT_EQ(frame.bottom - frame.top, 400);
  // Sizes that are not positive are not used.
  EXPECT_TRUE(PressKey(playWindow, 'P', VK_CONTROL));
  WritePrivateProfileStringA("PlaylistWindow", "SizeX", "0", dir.File("KVL.ini").c_str());
  WritePrivateProfileStringA("PlaylistWindow", "SizeY", "-24", dir.File("KVL.ini").c_str());
  Open();
  GetWindowRect(window, &frame);
  EXPECT_EQ(frame.right - frame.left, 500);
  EXPECT_EQ(frame.bottom - frame.top, 300);
}

INSTANTIATE_TEST_SUITE_P(BothStyles, PlaylistWindowTest, ::testing::Values("window", "dialog"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace kvl::playlist_window
