/*
 * Drives the real progress and wait dialogs on the test thread and checks them through their
 * controls. Each test gets its own owner window, and TearDown closes the progress window, because
 * the progress state is shared by the whole process. Cases cover the controls of each kind,
 * reopening while a window is open, the quiet state after closing, text and bar setters, button
 * and close handling, polling of pending messages, the plug-in messages, the wait window's size
 * and placement, and the probe adapter.
 */
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/ui/progress.h"
#include "host/ui/progress_probe.h"
#include "host/ui/progress_resources.h"

namespace kvl::ui {
namespace {

// Reads a control's text; a missing control leaves the zeroed buffer, giving "".
std::string ItemText(HWND window, int id) {
  char text[512] = {};
  GetDlgItemTextA(window, id, text, sizeof text);
  return text;
}

std::string Caption(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// Reads the current position of a progress bar control.
int BarPosition(HWND window, int id) {
  return static_cast<int>(SendDlgItemMessageA(window, id, PBM_GETPOS, 0, 0));
}

class ProgressTest : public testing::Test {
 protected:
  // A plain STATIC top-level window serves as the owner, so ownership and centring can be checked
  // against it.
  void SetUp() override {
    owner_ = CreateWindowExA(0, "STATIC", "Owner", WS_OVERLAPPEDWINDOW, 100, 100, 400,
                             300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    // An ASSERT failure in SetUp skips the test body.
    ASSERT_NE(owner_, nullptr);
  }
  // Closing here matters: OpenProgress would otherwise return a window left open by a failed test
  // to the next test.
  void TearDown() override {
    CloseProgress();
    DestroyWindow(owner_);
  }
  // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions that
  // return void.
  HWND Open(int kind, const char* caption = "Progress test") {
    HWND window = OpenProgress(owner_, kind, caption);
    EXPECT_NE(window, nullptr);
    return window;
  }
  HWND owner_ = nullptr;
};

// Each kind's template has its own set of controls, and every bar starts with range 0 to 100,
// position 0 and the reset label.
TEST_F(ProgressTest, EachKindHasItsControlsAndStartsAtZero) {
  struct Case {
    int kind;
    std::vector<int> present;
    std::vector<int> absent;
    std::vector<int> bars;
  };
  const Case cases[] = {
      {kSimpleProgress,
       {IDC_PROGRESS_STATUS1, IDC_PROGRESS_CANCEL},
       {IDC_PROGRESS_SKIP, IDC_PROGRESS_LOWER_BAR, IDC_PROGRESS_STATUS2, IDC_PROGRESS_TOP_LINE},
       {}},
      {kProgressDialog,
       {IDC_PROGRESS_STATUS1, IDC_PROGRESS_STATUS2, IDC_PROGRESS_CANCEL},
       {IDC_PROGRESS_SKIP, IDC_PROGRESS_UPPER_BAR, IDC_PROGRESS_TOP_LINE},
       {IDC_PROGRESS_LOWER_BAR}},
      {kProgressDialogWithSkip,
       {IDC_PROGRESS_STATUS1, IDC_PROGRESS_STATUS2, IDC_PROGRESS_SKIP, IDC_PROGRESS_CANCEL},
       {IDC_PROGRESS_UPPER_BAR, IDC_PROGRESS_TOP_LINE},
       {IDC_PROGRESS_LOWER_BAR}},
      {kDoubleProgressDialog,
       {IDC_PROGRESS_TOP_LINE, IDC_PROGRESS_STATUS1, IDC_PROGRESS_STATUS2, IDC_PROGRESS_SKIP,
        IDC_PROGRESS_CANCEL},
       {},
       {IDC_PROGRESS_UPPER_BAR, IDC_PROGRESS_LOWER_BAR}},
  };
  // Each iteration must close its window; otherwise the next OpenProgress would return this kind's
  // window again.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.kind);
    HWND window = Open(k.kind, "File search");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ProgressWindow(), window);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetWindow(window, GW_OWNER), owner_);
    EXPECT_EQ(Caption(window), "File search");
    for (int id : k.present) EXPECT_NE(GetDlgItem(window, id), nullptr) << id;
    for (int id : k.absent) EXPECT_EQ(GetDlgItem(window, id), nullptr) << id;
    for (int bar : k.bars) {
      PBRANGE range{};
      SendDlgItemMessageA(window, bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
      EXPECT_EQ(range.iLow, 0);
      EXPECT_EQ(range.iHigh, 100);
      EXPECT_EQ(BarPosition(window, bar), 0);
      // The label that goes with each bar, chosen by the bar's id.
      int label = bar == IDC_PROGRESS_UPPER_BAR ? IDC_PROGRESS_UPPER_PERCENT
                                                : IDC_PROGRESS_LOWER_PERCENT;
      // The reset label has two spaces, unlike the "0% " that SetBar writes.
      EXPECT_EQ(ItemText(window, label), "0%  ");
    }
    CloseProgress();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(ProgressWindow(), nullptr);
  }
}

// The valid kinds are 0 to 3, so -1, 4 and 100 open nothing while no window is open.
TEST_F(ProgressTest, UnknownKindOpensNothing) {
  for (int kind : {-1, 4, 100}) {
    EXPECT_EQ(OpenProgress(owner_, kind, "x"), nullptr) << kind;
    EXPECT_EQ(ProgressWindow(), nullptr);
  }
}

TEST_F(ProgressTest, OpeningWhileOpenReturnsTheOpenWindowUnchanged) {
  HWND first = Open(kDoubleProgressDialog, "File verification");
  // The skip flag is set before the nested open to show that the open leaves it alone.
  RequestSkip();
  EXPECT_EQ(OpenProgress(owner_, kSimpleProgress, "Adding files from resource"), first);
  // Even an unknown kind gets the open window, since the open check comes before the kind check.
  EXPECT_EQ(OpenProgress(owner_, 9, "unknown kind"), first);
  EXPECT_EQ(Caption(first), "File verification");
  EXPECT_NE(GetDlgItem(first, IDC_PROGRESS_UPPER_BAR), nullptr);
  // SkipRequested dispatches one pending message and then reads the flag, which is still set.
  EXPECT_TRUE(SkipRequested()) << "flags survive a nested open";
}

TEST_F(ProgressTest, AfterCloseEverythingIsQuiet) {
  Open(kProgressDialogWithSkip);
  RequestSkip();
  RequestCancel();
  CloseProgress();
  // With no window both polls answer false, even though the flags were set before the close.
  EXPECT_FALSE(SkipRequested());
  EXPECT_FALSE(CancelRequested());
  SetStatus1("ignored");
  SetStatus2("ignored");
  SetTopLine("ignored");
  SetLowerBar(1, 2);
  SetUpperBar(1, 2);
  EnableProgressCancel(false);
  // CloseProgress returns at once when no window is open.
  CloseProgress();  // a second close is harmless
  // Reopening clears both flags, whatever was requested before.
  HWND again = Open(kProgressDialogWithSkip);
  EXPECT_FALSE(SkipRequested()) << "a new window starts with clear flags";
  EXPECT_FALSE(CancelRequested());
  // The new dialog shows none of the text sent while no window was open.
  EXPECT_EQ(ItemText(again, IDC_PROGRESS_STATUS1), "");
}

TEST_F(ProgressTest, TextSetters) {
  HWND window = Open(kDoubleProgressDialog);
  SetTopLine("Verified files");
  SetStatus1("C:\\Games\\sound.grp");
  SetStatus2("intro.voc");
  EXPECT_EQ(ItemText(window, IDC_PROGRESS_TOP_LINE), "Verified files");
  EXPECT_EQ(ItemText(window, IDC_PROGRESS_STATUS1), "C:\\Games\\sound.grp");
  EXPECT_EQ(ItemText(window, IDC_PROGRESS_STATUS2), "intro.voc");
  // SetLine shows a null text as empty.
  SetStatus2(nullptr);
  EXPECT_EQ(ItemText(window, IDC_PROGRESS_STATUS2), "");
}

TEST_F(ProgressTest, BarsShowRoundedPercentages) {
  HWND window = Open(kDoubleProgressDialog);
  struct Step {
    bool upper;
    DWORD done, total;
    int position;
    const char* label;
  };
  // Worked values: 1/3 gives (100 + 1) / 3 = 33, 2/3 gives 67, 7 cannot occur; 0/5 after 100
  // rewrites the label as "0% ", and 3/0 gives 0 because the total is zero.
  const Step steps[] = {
      {false, 1, 3, 33, "33% "}, {false, 2, 3, 67, "67% "},   {false, 3, 3, 100, "100% "},
      {false, 0, 5, 0, "0% "},   // back to the start for the next file
      {true, 1, 2, 50, "50% "},  {true, 0xFFFFFFFF, 0xFFFFFFFF, 100, "100% "},
      {true, 3, 0, 0, "0% "},
  };
  // The upper flag picks both the setter and the pair of controls checked.
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.done << "/" << s.total);
    (s.upper ? SetUpperBar : SetLowerBar)(s.done, s.total);
    int bar = s.upper ? IDC_PROGRESS_UPPER_BAR : IDC_PROGRESS_LOWER_BAR;
    int label = s.upper ? IDC_PROGRESS_UPPER_PERCENT : IDC_PROGRESS_LOWER_PERCENT;
    EXPECT_EQ(BarPosition(window, bar), s.position);
    EXPECT_EQ(ItemText(window, label), s.label);
  }
}

// Each way of pressing must set the expected flags without closing the window.
TEST_F(ProgressTest, ButtonsSetTheFlags) {
  struct Case {
    const char* name;
    int kind;
    void (*press)(HWND);
    bool skip, cancel;
  };
  // Cancel sets both flags; WM_SYSCOMMAND with SC_CLOSE reaches WM_CLOSE through default dialog
  // handling, so it acts like Cancel.
  const Case cases[] = {
      {"Skip click", kDoubleProgressDialog,
       [](HWND w) { SendDlgItemMessageA(w, IDC_PROGRESS_SKIP, BM_CLICK, 0, 0); }, true, false},
      {"Cancel click", kDoubleProgressDialog,
       [](HWND w) { SendDlgItemMessageA(w, IDC_PROGRESS_CANCEL, BM_CLICK, 0, 0); }, true, true},
      {"Ca&ncel click", kSimpleProgress,
       [](HWND w) { SendDlgItemMessageA(w, IDC_PROGRESS_CANCEL, BM_CLICK, 0, 0); }, true, true},
      {"Skip command", kProgressDialogWithSkip,
       [](HWND w) { SendMessageA(w, WM_COMMAND, MAKEWPARAM(IDC_PROGRESS_SKIP, BN_CLICKED), 0); },
       true, false},
      {"system menu close", kProgressDialog, [](HWND w) { SendMessageA(w, WM_CLOSE, 0, 0); }, true,
       true},
      {"close by system command", kProgressDialog,
       [](HWND w) { SendMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0); }, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    HWND window = Open(k.kind);
    EXPECT_FALSE(SkipRequested());
    EXPECT_FALSE(CancelRequested());
    // BM_CLICK makes the button send its WM_COMMAND to the dialog at once.
    k.press(window);
    EXPECT_EQ(SkipRequested(), k.skip);
    EXPECT_EQ(CancelRequested(), k.cancel);
    EXPECT_TRUE(IsWindow(window)) << "the buttons never close the window";
    // ClearSkip leaves the cancel flag as it is, as the next check shows.
    ClearSkip();
    EXPECT_FALSE(SkipRequested());
    EXPECT_EQ(CancelRequested(), k.cancel);
    CloseProgress();
  }
}

// With Cancel disabled, PressCancel sets neither flag, so skip stays clear too.
TEST_F(ProgressTest, DisabledCancelCannotCancel) {
  HWND window = Open(kProgressDialog, "Playlist clearing");
  EnableProgressCancel(false);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, IDC_PROGRESS_CANCEL)));
  // The command and the close request both reach PressCancel, which returns early.
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_PROGRESS_CANCEL, BN_CLICKED), 0);
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(CancelRequested());
  EXPECT_FALSE(SkipRequested());
}

TEST_F(ProgressTest, PollingHandlesAPendingClick) {
  HWND window = Open(kProgressDialogWithSkip);
  // PostMessageA only queues the command; SkipRequested dispatches it before it reads the flag.
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_PROGRESS_SKIP, BN_CLICKED), 0);
  EXPECT_TRUE(SkipRequested());
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_PROGRESS_CANCEL, BN_CLICKED), 0);
  EXPECT_TRUE(CancelRequested());
}

// A resource handle whose plug-in reports a position and a size.
DWORD g_tell = 0;
DWORD g_size = 0;
// The fake plug-in reports whatever the two globals hold, so each case can choose the position and
// size.
DWORD WINAPI FakeTell(ResourceHandle*) { return g_tell; }
DWORD WINAPI FakeGetSize(ResourceHandle*) { return g_size; }

TEST_F(ProgressTest, PluginMessagesAreAnswered) {
  HWND window = Open(kDoubleProgressDialog);
  ResourceFilePlugin plugin{};
  plugin.Tell = FakeTell;
  plugin.GetSize = FakeGetSize;
  ResourceHandle handle{&plugin};

  struct Case {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
    int control;          // checked text control, 0 for none
    const char* text;
    int bar;              // checked bar, 0 for none
    int position;
  };
  static const char kFile[] = "C:\\Games\\music.bnk";
  static const char kStep[] = "Checking data";
  static const char kRun[] = "Scanned files";
  // 250/1000 gives (25000 + 500) / 1000 = 25 for the handle case.
  g_tell = 250;
  g_size = 1000;
  // With no button pressed, both queries answer 0; the null-handle case leaves the 25 from the
  // handle case in place.
  const Case cases[] = {
      {"query skip", KVL_PM_QUERY_SKIP, 0, 0, 0, 0, nullptr, 0, 0},
      {"query cancel", KVL_PM_QUERY_CANCEL, 0, 0, 0, 0, nullptr, 0, 0},
      {"item progress", KVL_PM_ITEM_PROGRESS, 1, 3, 0, IDC_PROGRESS_LOWER_PERCENT, "33% ",
       IDC_PROGRESS_LOWER_BAR, 33},
      {"handle progress", KVL_PM_HANDLE_PROGRESS, 0, reinterpret_cast<LPARAM>(&handle), 0,
       IDC_PROGRESS_LOWER_PERCENT, "25% ", IDC_PROGRESS_LOWER_BAR, 25},
      {"file text", KVL_PM_FILE_TEXT, 0, reinterpret_cast<LPARAM>(kFile), 0, IDC_PROGRESS_STATUS1,
       kFile, 0, 0},
      {"step text", KVL_PM_STEP_TEXT, 0, reinterpret_cast<LPARAM>(kStep), 0, IDC_PROGRESS_STATUS2,
       kStep, 0, 0},
      {"run progress", KVL_PM_RUN_PROGRESS, 2, 3, 0, IDC_PROGRESS_UPPER_PERCENT, "67% ",
       IDC_PROGRESS_UPPER_BAR, 67},
      {"run text", KVL_PM_RUN_TEXT, 0, reinterpret_cast<LPARAM>(kRun), 0, IDC_PROGRESS_TOP_LINE,
       kRun, 0, 0},
      {"null text", KVL_PM_RUN_TEXT, 0, 0, 0, IDC_PROGRESS_TOP_LINE, "", 0, 0},
      {"null handle", KVL_PM_HANDLE_PROGRESS, 0, 0, 0, IDC_PROGRESS_LOWER_PERCENT, "25% ",
       IDC_PROGRESS_LOWER_BAR, 25},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The dialog procedure's DWLP_MSGRESULT comes back as SendMessageA's return value.
    EXPECT_EQ(SendMessageA(window, k.message, k.wParam, k.lParam), k.result);
    if (k.control != 0) {
      EXPECT_EQ(ItemText(window, k.control), k.text);
    }
    if (k.bar != 0) {
      EXPECT_EQ(BarPosition(window, k.bar), k.position);
    }
  }

  // The unknown position of a handle leaves the bar alone.
  g_tell = 0xFFFFFFFF;
  // The 0xFFFFFFFF position is rejected, so the bar keeps 25.
  SendMessageA(window, KVL_PM_HANDLE_PROGRESS, 0, reinterpret_cast<LPARAM>(&handle));
  EXPECT_EQ(BarPosition(window, IDC_PROGRESS_LOWER_BAR), 25);

  // After the user pressed Skip, a plug-in asking gets a nonzero answer;
  // Cancel answers both questions.
  SendDlgItemMessageA(window, IDC_PROGRESS_SKIP, BM_CLICK, 0, 0);
  // Skip alone answers only the skip query; Cancel then answers both.
  EXPECT_NE(SendMessageA(window, KVL_PM_QUERY_SKIP, 0, 0), 0);
  EXPECT_EQ(SendMessageA(window, KVL_PM_QUERY_CANCEL, 0, 0), 0);
  SendDlgItemMessageA(window, IDC_PROGRESS_CANCEL, BM_CLICK, 0, 0);
  EXPECT_NE(SendMessageA(window, KVL_PM_QUERY_CANCEL, 0, 0), 0);

  // The query handles one pending message: a click posted before it counts.
  ClearSkip();
  // The queued click is handled by the query's own dispatch before the answer is computed.
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_PROGRESS_SKIP, BN_CLICKED), 0);
  EXPECT_NE(SendMessageA(window, KVL_PM_QUERY_SKIP, 0, 0), 0);
}

// The wait window shows its caption and text, keeps its template's size and is centred on its
// owner.
TEST_F(ProgressTest, WaitWindowShowsCaptionAndText) {
  HWND wait = ShowWait(owner_, "Sorting list", "Sorting the playlist. Please wait...");
  ASSERT_NE(wait, nullptr);
  EXPECT_TRUE(IsWindowVisible(wait));
  EXPECT_EQ(Caption(wait), "Sorting list");
  EXPECT_EQ(ItemText(wait, IDC_WAIT_TEXT), "Sorting the playlist. Please wait...");
  // The template's 216 x 26 dialog units are converted to pixels to compare with the client area.
  RECT units{0, 0, 216, 26}, client;
  MapDialogRect(wait, &units);
  GetClientRect(wait, &client);
  EXPECT_EQ(client.right, units.right);
  EXPECT_EQ(client.bottom, units.bottom);
  // Centred on its owner.
  RECT o, w;
  GetWindowRect(owner_, &o);
  GetWindowRect(wait, &w);
  // Centres are compared within 2 pixels to allow for integer halving.
  EXPECT_NEAR((w.left + w.right) / 2, (o.left + o.right) / 2, 2);
  EXPECT_NEAR((w.top + w.bottom) / 2, (o.top + o.bottom) / 2, 2);
  CloseWait(wait);
  EXPECT_FALSE(IsWindow(wait));
}

TEST_F(ProgressTest, ProbeProgressOpensAWindowOnlyForSeveralEntries) {
  WindowProbeProgress progress(owner_);
  // One entry opens no window, so the following calls do nothing and no skip is reported.
  progress.BeginResource("C:\\one.wav", 1);
  EXPECT_EQ(ProgressWindow(), nullptr) << "a single entry adds without a window";
  progress.BeginEntry("one.wav");
  progress.EntryDone(1, 1);
  EXPECT_FALSE(progress.SkipRequested());

  // Three entries open a "ProgressDialog" captioned for adding from a resource.
  progress.BeginResource("C:\\Games\\sound.grp", 3);
  HWND window = ProgressWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Caption(window), "Adding files from resource");
  EXPECT_EQ(ItemText(window, IDC_PROGRESS_STATUS1), "C:\\Games\\sound.grp");
  progress.BeginEntry("intro.voc");
  EXPECT_EQ(ItemText(window, IDC_PROGRESS_STATUS2), "intro.voc");
  // 1/3 gives (100 + 1) / 3 = 33, shown as "33% ".
  progress.EntryDone(1, 3);
  EXPECT_EQ(ItemText(window, IDC_PROGRESS_LOWER_PERCENT), "33% ");
  // Cancel sets both flags, so the adapter reports both.
  SendDlgItemMessageA(window, IDC_PROGRESS_CANCEL, BM_CLICK, 0, 0);
  EXPECT_TRUE(progress.SkipRequested());
  EXPECT_TRUE(progress.CancelRequested());
  CloseProgress();

  // A window of the running command is used as it is.
  HWND outer = Open(kDoubleProgressDialog, "File verification");
  // An open window is kept with its own caption and is only fed the new path and bar.
  progress.BeginResource("C:\\Games\\more.grp", 5);
  EXPECT_EQ(ProgressWindow(), outer);
  EXPECT_EQ(Caption(outer), "File verification");
  EXPECT_EQ(ItemText(outer, IDC_PROGRESS_STATUS1), "C:\\Games\\more.grp");
  // SetLowerBar(0, 5) gives 0, which equals the shown value after reset, so the two-space reset
  // label stays.
  EXPECT_EQ(ItemText(outer, IDC_PROGRESS_LOWER_PERCENT), "0%  ");
}

}  // namespace
}  // namespace kvl::ui
