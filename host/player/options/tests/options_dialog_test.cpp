// The options sheet as Ctrl+O opens it from the play window, driven from a
// thread timer inside its modal loop: every page opens, each control's
// setting goes through KVL.ini and back, Cancel changes nothing, invalid
// entries are refused, and the plug-in pages open real plug-ins' dialogs.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/app/program_actions.h"
#include "host/app/program_session.h"
#include "host/player/kvl_resources.h"
#include "host/player/options/options_page.h"
#include "host/player/options/options_resources.h"
#include "host/player/window_picture.h"
#include "host/plugins/reporting.h"
#include "tests/support/captured_reports.h"
#include "tests/support/modal_script.h"
#include "tests/support/windows_test_support.h"

namespace kvl::player::options {
namespace {

using kvl::test::ModalScript;
using kvl::test::PostClick;
using kvl::test::ControlText;
using kvl::test::Once;

// Page indices in the sheet's tab order, matching the titles the first test checks.
enum Page { kPlayback, kPlaylist, kSaving, kAudioPlugins, kResourcePlugins };

class OptionsDialogTest : public ::testing::Test {
 protected:
  // Each test gets its own temporary directory with three shipped plug-ins, the test PCM plug-in
  // and an empty KVL.ini, so every setting starts from its built-in default. The remembered start
  // page is reset to 0 so each sheet first opens on Playback.
  void SetUp() override {
    plugins = dir.Subdir("Plugins");
    kvl::test::CopyFiles(kvl::test::DistDir() + "Plugins\\", plugins, {"rawfile.dll", "xadec.dll", "wavdec.dll"});
    kvl::test::CopyFiles(kvl::test::TestPluginDir(), plugins, {"test_pcm_plugin.dll"});
    kvl::test::WriteFileText(dir.File("KVL.ini"), "");
    OptionsStartPage() = 0;
    Start();
  }

  void TearDown() override {
    End();
    // Applying the Playback page changes the test process's priority class and this thread's
    // priority, so both are restored here for later tests.
    SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
  }

  void Start() {
    // Builds the program the way a normal start does: the location points at the temporary
    // KVL.ini, and the actions are installed before the session starts and creates the play
    // window.
    program = std::make_unique<app::Program>();
    program->instance = GetModuleHandleA(nullptr);
    program->location = {dir.Path(), dir.File("KVL.ini")};
    app::InstallProgramActions(*program);
    session = std::make_unique<app::ProgramSession>(*program);
    window = session->Start(nullptr);
    // ASSERT in a void helper only returns from Start. The calling test still checks window
    // wherever it matters.
    ASSERT_NE(window, nullptr);
  }

  // Ends the program as the user does: every setting goes to KVL.ini.
  void End() {
    // The session is reset after ending, so a second End, such as TearDown after a test's own End,
    // does nothing.
    if (session) session->End();
    session.reset();
    program.reset();
  }

  std::string Ini(const char* section, const char* key) {
    char text[300] = {};
    // "<missing>" is returned for an absent key, so a missing entry is told apart from an empty
    // one.
    GetPrivateProfileStringA(section, key, "<missing>", text, sizeof text, dir.File("KVL.ini").c_str());
    return text;
  }

  // Runs `steps` in the sheet that Ctrl+O opens; true when all ran and it closed.
  bool WithSheet(std::vector<ModalScript::Step> steps) {
    // The command blocks inside the sheet's modal loop. The steps run from the script's timer
    // inside that loop, and Run returns once the sheet has closed.
    return sheetScript.Run(std::move(steps), [this] { SendMessageA(window, WM_COMMAND, CMD_OPTIONS, 0); });
  }
  HWND ShowPage(int index) { return sheetScript.ShowPage(index); }
  int CurrentIndex() { return sheetScript.CurrentIndex(); }
  ModalScript::Step Press(int button) { return sheetScript.Press(button); }

  // BM_CLICK toggles the button and sends its notification, so the page's Command runs just as for
  // a user's click.
  static void Click(HWND page, int id) { SendMessageA(GetDlgItem(page, id), BM_CLICK, 0, 0); }
  static bool IsChecked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }
  static void SetSlider(HWND page, int id, int pos) {
    HWND slider = GetDlgItem(page, id);
    SendMessageA(slider, TBM_SETPOS, TRUE, pos);
    // TBM_SETPOS does not notify the page, so an end-of-track scroll is sent to make the page's
    // Scroll run and update the memory text.
    SendMessageA(page, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
  }
  static int Slider(HWND page, int id) { return static_cast<int>(SendMessageA(GetDlgItem(page, id), TBM_GETPOS, 0, 0)); }
  static void SetEdit(HWND page, int id, const char* text) { SetDlgItemTextA(page, id, text); }
  // Selects a combo item as the user does, with its notification.
  static void SelectItem(HWND page, int id, int item) {
    SendMessageA(GetDlgItem(page, id), CB_SETCURSEL, item, 0);
    // CB_SETCURSEL alone sends no CBN_SELCHANGE.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
  }
  static int ItemCount(HWND page, int id) { return static_cast<int>(SendMessageA(GetDlgItem(page, id), CB_GETCOUNT, 0, 0)); }
  static int Selection(HWND page, int id) { return static_cast<int>(SendMessageA(GetDlgItem(page, id), CB_GETCURSEL, 0, 0)); }
  // Reads the item data of the selected entry. For the device combo, the first entry's data is -1.
  static int SelectedData(HWND page, int id) {
    HWND combo = GetDlgItem(page, id);
    return static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, SendMessageA(combo, CB_GETCURSEL, 0, 0), 0));
  }
  static std::vector<std::string> ListLines(HWND page) {
    HWND list = GetDlgItem(page, IDC_OPT_PLUGIN_LIST);
    std::vector<std::string> lines;
    for (LRESULT i = 0, n = SendMessageA(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
      char text[512] = {};
      SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
      lines.push_back(text);
    }
    return lines;
  }
  // Selects the plug-in line that names `file`, with the list's notification.
  static bool SelectPlugin(HWND page, const std::string& file) {
    std::vector<std::string> lines = ListLines(page);
    for (size_t i = 0; i < lines.size(); ++i) {
      // PluginLines ends each line with the file name in parentheses, so this finds a plug-in by
      // its DLL name as listed.
      if (lines[i].find("(" + file + ")") == std::string::npos) continue;
      HWND list = GetDlgItem(page, IDC_OPT_PLUGIN_LIST);
      SendMessageA(list, LB_SETCURSEL, i, 0);
      // Sends the list's selection notification so the page enables Configure and About for the
      // new line.
      SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_OPT_PLUGIN_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
      return true;
    }
    return false;
  }
  static bool Enabled(HWND page, int id) { return IsWindowEnabled(GetDlgItem(page, id)) != FALSE; }

  kvl::test::TempDir dir;
  std::string plugins;
  // Collects the texts reported while the test runs. Most tests expect none, and the IntroScan
  // test expects its one warning.
  kvl::test::CapturedReports messages;
  std::unique_ptr<app::Program> program;
  std::unique_ptr<app::ProgramSession> session;
  HWND window = nullptr;
  // Finds the sheet by its caption and runs scripted steps inside its modal loop.
  kvl::test::SheetScript sheetScript{"KVL Options"};
};

TEST_F(OptionsDialogTest, EveryPageOpensWithItsControlsAndAPicture) {
  const char* names[] = {"playback", "playlist", "saving", "af_plugins", "rf_plugins"};
  std::vector<std::string> titles;
  std::vector<bool> pictures;
  std::vector<ModalScript::Step> steps;
  for (int i = 0; i < 5; ++i) {
    // i is captured by value because the step runs later, after the loop has finished.
    steps.push_back(Once([&, i] {
      HWND page = ShowPage(i);
      ASSERT_NE(page, nullptr);
      TCITEMA item{};
      char title[64] = {};
      item.mask = TCIF_TEXT;
      item.pszText = title;
      item.cchTextMax = sizeof title;
      TabCtrl_GetItem(PropSheet_GetTabControl(sheetScript.Sheet()), i, &item);
      titles.push_back(title);
      // Saves a picture of the whole sheet with page i in front, one bitmap per page in the build
      // tree.
      pictures.push_back(SaveWindowPicture(sheetScript.Sheet(), kvl::test::BuildTreeFile(std::string("kvl_options_") + names[i] + ".bmp").c_str()));
    }));
  }
  // The sheet is modal for the play window and the playlist window alike.
  HWND playlistWindow = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  program->playlistWindow = playlistWindow;
  steps.push_back(Once([&] {
    EXPECT_FALSE(IsWindowEnabled(window));
    EXPECT_FALSE(IsWindowEnabled(playlistWindow));
    char caption[64] = {};
    GetWindowTextA(sheetScript.Sheet(), caption, sizeof caption);
    EXPECT_STREQ(caption, "KVL Options");
    EXPECT_EQ(GetWindow(sheetScript.Sheet(), GW_OWNER), window);
    HWND playback = sheetScript.Page(kPlayback);
    char first[128] = {};
    SendMessageA(GetDlgItem(playback, IDC_OPT_DEVICE), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_STREQ(first, "Wave Mapper (default)");
    // The Wave Mapper entry comes first and carries -1 as its device data.
    EXPECT_EQ(SendMessageA(GetDlgItem(playback, IDC_OPT_DEVICE), CB_GETITEMDATA, 0, 0), -1);
    // 256 on the buffer slider needs 512 KB, twice the slider value; 20 later gives 40 KB.
    EXPECT_EQ(ControlText(playback, IDC_OPT_MEMORY), "Memory required: 512 KB");
    EXPECT_EQ(Slider(playback, IDC_OPT_BUFFER), 256);
    EXPECT_TRUE(IsChecked(playback, 1037));  // "Normal" for the window thread
    EXPECT_TRUE(IsChecked(playback, 1050));  // and for playback
    HWND audio = sheetScript.Page(kAudioPlugins);
    HWND resource = sheetScript.Page(kResourcePlugins);
    EXPECT_EQ(ControlText(audio, IDC_OPT_DIR_GROUP), "Audio file plug-in &directory (takes effect on startup)");
    EXPECT_EQ(ControlText(audio, IDC_OPT_LIST_GROUP), "Audio file &plug-ins");
    EXPECT_EQ(ControlText(resource, IDC_OPT_DIR_GROUP), "Resource file plug-in &directory (takes effect on startup)");
    EXPECT_EQ(ControlText(resource, IDC_OPT_LIST_GROUP), "Resource file &plug-ins");
    // plugins ends with a backslash, which is how the page shows the directory.
    EXPECT_EQ(ControlText(audio, IDC_OPT_PLUGIN_DIR), plugins);
    // One line per loaded plug-in, in load order.
    std::vector<std::string> expected;
    for (const host::PluginEntry* e = program->plugins.AudioPlugins().Head; e != nullptr; e = e->Next) {
      expected.push_back(std::string(e->Audio()->Description) + " " + e->Audio()->VersionText + " (" + e->FileName + ")");
    }
    EXPECT_EQ(ListLines(audio), expected);
    // The three audio plug-ins are xadec, wavdec and the test PCM plug-in; rawfile appears only on
    // the resource page.
    EXPECT_EQ(expected.size(), 3u);
    EXPECT_EQ(ListLines(resource), std::vector<std::string>{"OWZ Plain Resource File Plug-In v1.01 (RAWFILE.DLL)"});
    // Nothing selected: neither button.
    EXPECT_FALSE(Enabled(audio, IDC_OPT_CONFIGURE));
    EXPECT_FALSE(Enabled(audio, IDC_OPT_ABOUT));
  }));
  steps.push_back(Press(PSBTN_CANCEL));
  ASSERT_TRUE(WithSheet(std::move(steps)));
  EXPECT_TRUE(IsWindowEnabled(window));
  EXPECT_TRUE(IsWindowEnabled(playlistWindow));
  // The handle is cleared before the window is destroyed, so the program keeps no handle to a
  // destroyed window.
  program->playlistWindow = nullptr;
  DestroyWindow(playlistWindow);
  EXPECT_EQ(titles, (std::vector<std::string>{"Playback", "Playlist", "Saving", "AF Plug-Ins", "RF Plug-Ins"}));
  EXPECT_EQ(pictures, std::vector<bool>(5, true));
  // The stream is only evaluated when the check fails, which is when the list has a first text to
  // print.
  EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
}

TEST_F(OptionsDialogTest, EveryControlKeepsItsSettingThroughKvlIni) {
  // Separate plug-in directories take effect only on the next start, which the second sheet checks
  // through the list sizes.
  std::string audioDir = dir.Subdir("AudioPlugins");
  std::string resourceDir = dir.Subdir("ResourcePlugins");
  kvl::test::CopyFiles(plugins, audioDir, {"xadec.dll", "wavdec.dll", "test_pcm_plugin.dll"});
  kvl::test::CopyFiles(plugins, resourceDir, {"rawfile.dll"});
  int device = 0;
  int waveTag = 1;
  ASSERT_TRUE(WithSheet({
      Once([&] {
        HWND page = ShowPage(kPlayback);
        // The last device is picked so the saved value differs from Wave Mapper's -1.
        SelectItem(page, IDC_OPT_DEVICE, ItemCount(page, IDC_OPT_DEVICE) - 1);
        device = SelectedData(page, IDC_OPT_DEVICE);
        SetSlider(page, IDC_OPT_BUFFER, 20);
        EXPECT_EQ(ControlText(page, IDC_OPT_MEMORY), "Memory required: 40 KB");
        // Slider position 2 is applied as the high priority class, which is checked right after
        // OK.
        SetSlider(page, IDC_OPT_CLASS, 2);
        // 1037 is Normal, the fourth of seven radios, which gives 0 from the table {-15, -2, -1,
        // 0, 1, 2, 15}. One radio further, 1038, gives 1, and 1052, two past 1050, gives 2. These
        // are the MainPriority and PlaybackPriority values expected in the ini file.
        Click(page, 1038);  // window thread "Above normal"
        Click(page, 1052);  // playback "Highest"
      }),
      Once([&] {
        HWND page = ShowPage(kPlaylist);
        // Each click flips a default from the empty KVL.ini: boxes that started on end up off, and
        // the radios move to One, Dialog and Scan.
        for (int id : {IDC_OPT_AUTO_LOAD, IDC_OPT_NO_TIME, IDC_OPT_PLAY_NEXT, IDC_OPT_REPEAT_ONE,
                       IDC_OPT_SHUFFLE, IDC_OPT_INTRO_SCAN, IDC_OPT_TREAT_CD, IDC_OPT_PUT_CD, IDC_OPT_TYPE_DIALOG,
                       IDC_OPT_DROP_SCAN}) {
          Click(page, id);
        }
        Click(page, IDC_OPT_AUTO_LOAD);  // back on: AutoPlay can be on only with it
        Click(page, IDC_OPT_AUTO_PLAY);
        SetEdit(page, IDC_OPT_INTRO_LENGTH, "25");
      }),
      Once([&] {
        HWND page = ShowPage(kSaving);
        Click(page, IDC_OPT_USE_TEMPLATE);
        Click(page, IDC_OPT_DIR_CUSTOM);
        SetEdit(page, IDC_OPT_DIR_EDIT, "D:\\Out");
        Click(page, IDC_OPT_TITLE_CUSTOM);
        SetEdit(page, IDC_OPT_TITLE_EDIT, "Track");
        Click(page, IDC_OPT_EXT_CUSTOM);
        SetEdit(page, IDC_OPT_EXT_EDIT, "ogg");
        SelectItem(page, IDC_OPT_WAVE_FORMAT, ItemCount(page, IDC_OPT_WAVE_FORMAT) - 1);
        waveTag = SelectedData(page, IDC_OPT_WAVE_FORMAT);
      }),
      Once([&] {
        HWND page = ShowPage(kAudioPlugins);
        Click(page, IDC_OPT_MULTIPLE);
        // The trailing backslash is cut off to check that Apply puts it back; the ini file must
        // hold audioDir with it.
        SetEdit(page, IDC_OPT_PLUGIN_DIR, audioDir.substr(0, audioDir.size() - 1).c_str());
        page = ShowPage(kResourcePlugins);
        Click(page, IDC_OPT_MULTIPLE);
        SetEdit(page, IDC_OPT_PLUGIN_DIR, resourceDir.c_str());
      }),
      Press(PSBTN_OK),
  }));
  EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
  // Applied at once, in memory, also where a setting is kept in a copy.
  EXPECT_EQ(program->settings.program.playback.bufferSize, 20u * 1024);
  EXPECT_FALSE(program->settings.program.noTime);
  EXPECT_FALSE(program->playlist.NoTime());
  // This thread runs the sheet, so its priority is the window thread's, 1.
  EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), static_cast<DWORD>(HIGH_PRIORITY_CLASS));
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), 1);

  // Ending the program writes every setting to KVL.ini, which is then read key by key.
  End();
  struct Key {
    const char* section;
    const char* key;
    std::string value;
  };
  // Each key with the text its setting is written as. Buffer size is in KB (20 for 20 × 1024
  // bytes), and the extension typed as "ogg" is stored as ".ogg".
  const Key keys[] = {
      {"Playback", "WaveDeviceID", std::to_string(device)},
      {"Playback", "BufferSize", "20"},
      {"Priority", "PriorityClass", "128"},
      {"Priority", "MainPriority", "1"},
      {"Priority", "PlaybackPriority", "2"},
      {"Playlist", "AutoLoad", "on"},
      {"Playlist", "AutoPlay", "on"},
      {"Playlist", "NoTime", "off"},
      {"Playlist", "PlayNext", "off"},
      {"Playlist", "Repeat", "one"},
      {"Playlist", "Shuffle", "on"},
      {"Playlist", "IntroScan", "on"},
      {"Playlist", "IntroScanLength", "25"},
      {"Playlist", "TreatCD", "off"},
      {"Playlist", "PutCD", "off"},
      {"Playlist", "PlaylistType", "dialog"},
      {"Playlist", "DropSupport", "scan"},
      {"Saving", "MultiSaveFileName", "use_template"},
      {"Saving", "DefTemplateDir", "D:\\Out\\"},
      {"Saving", "DefTemplateFileTitle", "Track"},
      {"Saving", "DefTemplateFileExt", ".ogg"},
      {"Saving", "MultiConvertWaveTag", std::to_string(waveTag)},
      {"AllowMultiplePlugins", "AFPlugins", "on"},
      {"AllowMultiplePlugins", "RFPlugins", "on"},
      {"PluginDirectories", "AFPlugins", audioDir},
      {"PluginDirectories", "RFPlugins", resourceDir},
  };
  for (const Key& k : keys) EXPECT_EQ(Ini(k.section, k.key), k.value) << k.section << "/" << k.key;

  // The next run shows the same values.
  Start();
  ASSERT_TRUE(WithSheet({
      Once([&] {
        HWND page = ShowPage(kPlayback);
        EXPECT_EQ(SelectedData(page, IDC_OPT_DEVICE), device);
        EXPECT_EQ(Slider(page, IDC_OPT_BUFFER), 20);
        EXPECT_EQ(ControlText(page, IDC_OPT_MEMORY), "Memory required: 40 KB");
        EXPECT_EQ(Slider(page, IDC_OPT_CLASS), 2);
        EXPECT_TRUE(IsChecked(page, 1038));
        EXPECT_TRUE(IsChecked(page, 1052));
      }),
      Once([&] {
        HWND page = ShowPage(kPlaylist);
        for (int id : {IDC_OPT_AUTO_LOAD, IDC_OPT_AUTO_PLAY, IDC_OPT_REPEAT, IDC_OPT_REPEAT_ONE, IDC_OPT_SHUFFLE,
                       IDC_OPT_INTRO_SCAN, IDC_OPT_TYPE_DIALOG, IDC_OPT_DROP_SCAN}) {
          EXPECT_TRUE(IsChecked(page, id)) << id;
        }
        for (int id : {IDC_OPT_NO_TIME, IDC_OPT_PLAY_NEXT, IDC_OPT_TREAT_CD, IDC_OPT_PUT_CD}) {
          EXPECT_FALSE(IsChecked(page, id)) << id;
        }
        EXPECT_EQ(ControlText(page, IDC_OPT_INTRO_LENGTH), "25");
      }),
      Once([&] {
        HWND page = ShowPage(kSaving);
        EXPECT_TRUE(IsChecked(page, IDC_OPT_USE_TEMPLATE));
        EXPECT_TRUE(IsChecked(page, IDC_OPT_DIR_CUSTOM));
        EXPECT_EQ(ControlText(page, IDC_OPT_DIR_EDIT), "D:\\Out\\");
        EXPECT_TRUE(IsChecked(page, IDC_OPT_TITLE_CUSTOM));
        EXPECT_EQ(ControlText(page, IDC_OPT_TITLE_EDIT), "Track");
        EXPECT_TRUE(IsChecked(page, IDC_OPT_EXT_CUSTOM));
        EXPECT_EQ(ControlText(page, IDC_OPT_EXT_EDIT), ".ogg");
        EXPECT_EQ(SelectedData(page, IDC_OPT_WAVE_FORMAT), waveTag);
      }),
      Once([&] {
        HWND page = ShowPage(kAudioPlugins);
        EXPECT_TRUE(IsChecked(page, IDC_OPT_MULTIPLE));
        EXPECT_EQ(ControlText(page, IDC_OPT_PLUGIN_DIR), audioDir);
        EXPECT_EQ(ListLines(page).size(), 3u);  // loaded from the new directory
        page = ShowPage(kResourcePlugins);
        EXPECT_TRUE(IsChecked(page, IDC_OPT_MULTIPLE));
        EXPECT_EQ(ControlText(page, IDC_OPT_PLUGIN_DIR), resourceDir);
        EXPECT_EQ(ListLines(page).size(), 1u);
      }),
      Press(PSBTN_CANCEL),
  }));
}

TEST_F(OptionsDialogTest, CancelAfterChangesAndDefaultsChangesNothing) {
  // Snapshots every program setting as ini entries, plus the probe switches the plug-in pages
  // change, so after Cancel any difference shows.
  std::vector<IniEntry> before = ProgramSettingsEntries(program->settings.program);
  host::ProbeSettings probe = program->settings.probe;
  ASSERT_TRUE(WithSheet({
      Once([&] {
        HWND page = ShowPage(kSaving);
        Click(page, IDC_OPT_USE_TEMPLATE);
        SetEdit(page, IDC_OPT_EXT_EDIT, "wav");
        // Defaults puts back the built-in template: Ask Template, custom directory ".\Saved\", the
        // audio title, the default extension and the first wave format.
        Click(page, IDC_OPT_DEFAULTS);
        EXPECT_TRUE(IsChecked(page, IDC_OPT_ASK_TEMPLATE));
        EXPECT_TRUE(IsChecked(page, IDC_OPT_DIR_CUSTOM));
        EXPECT_EQ(ControlText(page, IDC_OPT_DIR_EDIT), ".\\Saved\\");
        EXPECT_TRUE(IsChecked(page, IDC_OPT_TITLE_AUDIO));
        EXPECT_TRUE(IsChecked(page, IDC_OPT_EXT_DEFAULT));
        EXPECT_EQ(Selection(page, IDC_OPT_WAVE_FORMAT), 0);
        page = ShowPage(kPlayback);
        SetSlider(page, IDC_OPT_BUFFER, 1000);
        Click(page, IDC_OPT_DEFAULTS);
        EXPECT_EQ(Slider(page, IDC_OPT_BUFFER), 256);
        EXPECT_EQ(ControlText(page, IDC_OPT_MEMORY), "Memory required: 512 KB");
        // The slider is moved off its default again so that Cancel has a real change to throw
        // away.
        SetSlider(page, IDC_OPT_BUFFER, 1000);
        page = ShowPage(kPlaylist);
        Click(page, IDC_OPT_SHUFFLE);
        Click(page, IDC_OPT_DEFAULTS);
        Click(page, IDC_OPT_DROP_OFF);
        page = ShowPage(kAudioPlugins);
        Click(page, IDC_OPT_MULTIPLE);
        // A change on any page enables the sheet's Apply button, yet Cancel must still store
        // nothing.
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(sheetScript.Sheet(), 0x3021)));  // Apply, once something changed
      }),
      Press(PSBTN_CANCEL),
  }));
  EXPECT_EQ(ProgramSettingsEntries(program->settings.program), before);
  EXPECT_EQ(program->settings.probe.multipleAudioPlugins, probe.multipleAudioPlugins);
  // 256 KB is the default buffer, kept because Cancel discarded the slider change.
  EXPECT_EQ(program->settings.program.playback.bufferSize, 256u * 1024);
}

TEST_F(OptionsDialogTest, InvalidIntroScanLengthIsRefusedWithItsMessage) {
  const std::string warning = "The IntroScan length must be a whole number of seconds from 0 to 32767.";
  std::vector<ModalScript::Step> steps;
  // Just over the maximum, empty, and negative, all of which IntroScanSeconds rejects.
  for (const char* text : {"32768", "", "-1"}) {
    steps.push_back(Once([this, text] {
      HWND page = ShowPage(kPlaylist);
      // Shuffle is clicked each round, so it holds a real change, and the failed OK must store
      // none of it.
      Click(page, IDC_OPT_SHUFFLE);
      SetEdit(page, IDC_OPT_INTRO_LENGTH, text);
      // Cleared first so the check below sees only the warning from this press.
      messages.texts.clear();
      PropSheet_PressButton(sheetScript.Sheet(), PSBTN_OK);
    }));
    steps.push_back([this, warning, text] {
      if (messages.texts.empty()) return false;  // the press is handled after this tick
      // Still open, on the same page, nothing applied.
      EXPECT_EQ(messages.texts, std::vector<std::string>{warning}) << text;
      EXPECT_NE(ModalScript::FindWindowTitled("KVL Options"), nullptr);
      EXPECT_EQ(CurrentIndex(), kPlaylist);
      // Validation failed, so no page applied anything, not even the shuffle change made beside
      // the bad field.
      EXPECT_FALSE(program->settings.program.playback.shuffle);
      return true;
    });
  }
  steps.push_back(Once([this] {
    HWND page = ShowPage(kPlaylist);
    // The largest valid value is accepted and stored as 32767 × 1000 ms.
    SetEdit(page, IDC_OPT_INTRO_LENGTH, "32767");
    PropSheet_PressButton(sheetScript.Sheet(), PSBTN_OK);
  }));
  ASSERT_TRUE(WithSheet(std::move(steps)));
  EXPECT_EQ(program->settings.program.playback.introScanLengthMs, 32767u * 1000);
}

TEST_F(OptionsDialogTest, PlaylistAndSavingPagesFollowTheirSwitches) {
  ASSERT_TRUE(WithSheet({
      Once([&] {
        HWND page = ShowPage(kPlaylist);
        // Starts with AutoPlay on so the AutoLoad click below has something to clear.
        Click(page, IDC_OPT_AUTO_PLAY);
        EXPECT_TRUE(IsChecked(page, IDC_OPT_AUTO_PLAY));
        Click(page, IDC_OPT_AUTO_LOAD);  // unchecked: AutoPlay cleared and disabled
        EXPECT_FALSE(IsChecked(page, IDC_OPT_AUTO_PLAY));
        EXPECT_FALSE(Enabled(page, IDC_OPT_AUTO_PLAY));
        Click(page, IDC_OPT_REPEAT);  // unchecked: the radios disabled
        EXPECT_FALSE(Enabled(page, IDC_OPT_REPEAT_ONE));
        EXPECT_FALSE(Enabled(page, IDC_OPT_REPEAT_ALL));
        Click(page, IDC_OPT_TREAT_CD);
        EXPECT_FALSE(Enabled(page, IDC_OPT_CD_DRIVE));

        page = ShowPage(kSaving);
        Click(page, IDC_OPT_DIR_CURRENT);
        // Choosing "current" fills in the placeholder and locks the edit and Browse.
        EXPECT_EQ(ControlText(page, IDC_OPT_DIR_EDIT), ".\\");
        EXPECT_FALSE(Enabled(page, IDC_OPT_DIR_EDIT));
        EXPECT_FALSE(Enabled(page, IDC_OPT_DIR_BROWSE));
        Click(page, IDC_OPT_TITLE_RESOURCE);
        EXPECT_EQ(ControlText(page, IDC_OPT_TITLE_EDIT), "<RFTitle>");
        Click(page, IDC_OPT_TITLE_CUSTOM);
        // The placeholder put there by the resource-title radio is cleared when switching to
        // custom.
        EXPECT_EQ(ControlText(page, IDC_OPT_TITLE_EDIT), "");
        EXPECT_TRUE(Enabled(page, IDC_OPT_TITLE_EDIT));
        SetEdit(page, IDC_OPT_TITLE_EDIT, "Mine");
        Click(page, IDC_OPT_EXT_CUSTOM);
        EXPECT_EQ(ControlText(page, IDC_OPT_EXT_EDIT), "");
        SetEdit(page, IDC_OPT_EXT_EDIT, ".flac");  // a leading dot is kept as it is
      }),
      Press(PSBTN_OK),
  }));
  const ProgramSettings& s = program->settings.program;
  EXPECT_FALSE(s.autoLoad);
  EXPECT_FALSE(s.autoPlay);
  EXPECT_EQ(s.playback.repeat, kRepeatOff);
  EXPECT_FALSE(s.treatCd);
  // ".\\" is already backslash-terminated, so Apply stores it unchanged.
  EXPECT_EQ(s.defaults.dir, ".\\");
  EXPECT_EQ(s.defaults.fileTitle, "Mine");
  EXPECT_EQ(s.defaults.fileExt, ".flac");
}

// The longest custom extension the edit takes, typed without its dot,
// still fits the setting with the dot put in front: the next run shows it
// whole.
TEST_F(OptionsDialogTest, AFullLengthCustomExtensionComesBackWhole) {
  std::string typed;
  ASSERT_TRUE(WithSheet({
      Once([&] {
        HWND page = ShowPage(kSaving);
        Click(page, IDC_OPT_EXT_CUSTOM);
        HWND edit = GetDlgItem(page, IDC_OPT_EXT_EDIT);
        // Twenty-five letters are typed one at a time as the user would type them. The edit's
        // limit keeps the first eighteen, a to r.
        for (int i = 0; i < 25; ++i) SendMessageA(edit, WM_CHAR, 'a' + i, 1);
        typed = ControlText(page, IDC_OPT_EXT_EDIT);
      }),
      Press(PSBTN_OK),
  }));
  EXPECT_EQ(typed, "abcdefghijklmnopqr");
  const std::string stored = program->settings.program.defaults.fileExt;
  // The stored value is the typed text with a dot in front, 19 characters.
  EXPECT_EQ(stored, "." + typed);
  End();
  Start();
  // Read back from KVL.ini on a fresh start, the extension has lost no characters.
  EXPECT_EQ(program->settings.program.defaults.fileExt, stored);
}

TEST_F(OptionsDialogTest, OpensOnThePageInFrontAtTheLastOkOrCancel) {
  // OK while the resource page is in front makes that page the next start page.
  ASSERT_TRUE(WithSheet({Once([&] { ShowPage(kResourcePlugins); }), Press(PSBTN_OK)}));
  int opened = -1;
  ASSERT_TRUE(WithSheet({Once([&] {
                           opened = CurrentIndex();
                           // Cancel also records the page in front, so the third sheet opens on
                           // Saving.
                           ShowPage(kSaving);
                         }),
                         Press(PSBTN_CANCEL)}));
  EXPECT_EQ(opened, kResourcePlugins);
  ASSERT_TRUE(WithSheet({Once([&] { opened = CurrentIndex(); }), Press(PSBTN_CANCEL)}));
  EXPECT_EQ(opened, kSaving);
}

// F1 and Ctrl+O, as the message loop translates them, open the two sheets.
TEST_F(OptionsDialogTest, F1AndCtrlOOpenTheirSheetsFromThePlayWindow) {
  auto press = [this](UINT key, BYTE modifier) {
    BYTE keys[256] = {};
    // The high bit marks a key as down, so the session sees Ctrl held while the key is translated.
    keys[modifier] = modifier != 0 ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG msg{window, WM_KEYDOWN, key, 1, 0, {}};
    EXPECT_TRUE(session->TranslateKeys(msg));
    BYTE none[256] = {};
    // Cleared again so later input and tests do not see Ctrl held.
    SetKeyboardState(none);
  };
  // F1 opens a separate sheet with its own caption, scripted on its own.
  kvl::test::SheetScript info("OWZ Kavrel Info");
  EXPECT_TRUE(info.Run({info.Press(PSBTN_CANCEL)}, [&] { press(VK_F1, 0); }));
  EXPECT_TRUE(sheetScript.Run({Press(PSBTN_CANCEL)}, [&] { press('O', VK_CONTROL); }));
  EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
}

// Steps that press a page's button, picture the plug-in dialog it opens
// and close that dialog again.
std::vector<ModalScript::Step> OpenAndClose(const kvl::test::SheetScript& sheet, int index, int button,
                                            const char* picture, bool& shown) {
  return {
      [&sheet, index, button] {
        PostClick(sheet.Page(index), button);
        return true;
      },
      [&sheet, picture, &shown] {
        // Waits, tick by tick, until the plug-in's dialog owned by the sheet has appeared.
        HWND dialog = ModalScript::FindOwnedDialog(sheet.Sheet());
        if (dialog == nullptr) return false;
        shown = SaveWindowPicture(dialog, kvl::test::BuildTreeFile(picture).c_str());
        // Posted so the dialog closes from its own loop. The next step then waits until no owned
        // dialog is left.
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return true;
      },
      [&sheet] { return ModalScript::FindOwnedDialog(sheet.Sheet()) == nullptr; },
  };
}

TEST_F(OptionsDialogTest, PluginPagesOpenAndCloseConfigAndAboutOfRealPlugins) {
  bool configShown = false;
  bool aboutShown = false;
  bool resourceAboutShown = false;
  // Counts ticks after the double click; ten ticks with no owned dialog show that nothing was
  // opened.
  int quietTicks = 0;
  std::vector<ModalScript::Step> steps;
  steps.push_back(Once([&] {
    HWND audio = ShowPage(kAudioPlugins);
    // Selecting the plug-in enables both buttons, because xadec supplies Config and About.
    ASSERT_TRUE(SelectPlugin(audio, "XADEC.DLL"));
    EXPECT_TRUE(Enabled(audio, IDC_OPT_CONFIGURE));
    EXPECT_TRUE(Enabled(audio, IDC_OPT_ABOUT));
  }));
  for (auto& s : OpenAndClose(sheetScript, kAudioPlugins, IDC_OPT_CONFIGURE, "kvl_options_plugin_config.bmp", configShown)) {
    steps.push_back(std::move(s));
  }
  for (auto& s : OpenAndClose(sheetScript, kAudioPlugins, IDC_OPT_ABOUT, "kvl_options_plugin_about.bmp", aboutShown)) {
    steps.push_back(std::move(s));
  }
  steps.push_back(Once([&] {
    // A plug-in without Config and About: both disabled, a double click does nothing.
    HWND audio = sheetScript.Page(kAudioPlugins);
    ASSERT_TRUE(SelectPlugin(audio, "TEST_PCM_PLUGIN.DLL"));
    EXPECT_FALSE(Enabled(audio, IDC_OPT_CONFIGURE));
    EXPECT_FALSE(Enabled(audio, IDC_OPT_ABOUT));
    PostMessageA(audio, WM_COMMAND, MAKEWPARAM(IDC_OPT_PLUGIN_LIST, LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(GetDlgItem(audio, IDC_OPT_PLUGIN_LIST)));
  }));
  steps.push_back([&] {
    EXPECT_EQ(ModalScript::FindOwnedDialog(sheetScript.Sheet()), nullptr);
    return ++quietTicks >= 10;
  });
  steps.push_back(Once([&] {
    HWND resource = ShowPage(kResourcePlugins);
    ASSERT_TRUE(SelectPlugin(resource, "RAWFILE.DLL"));
    EXPECT_FALSE(Enabled(resource, IDC_OPT_CONFIGURE));  // its Config slot is null
    EXPECT_TRUE(Enabled(resource, IDC_OPT_ABOUT));
  }));
  for (auto& s : OpenAndClose(sheetScript, kResourcePlugins, IDC_OPT_ABOUT, "kvl_options_rawfile_about.bmp",
                              resourceAboutShown)) {
    steps.push_back(std::move(s));
  }
  steps.push_back(Press(PSBTN_CANCEL));
  // The steps capture sheetScript and the three flags by reference; all of them outlive this call.
  ASSERT_TRUE(WithSheet(std::move(steps)));
  EXPECT_TRUE(configShown);
  EXPECT_TRUE(aboutShown);
  EXPECT_TRUE(resourceAboutShown);
  EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
}

}  // namespace
}  // namespace kvl::player::options
