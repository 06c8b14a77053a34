// The Config and Select dialogs of the archive plug-ins, driven under Xvfb.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "tests/support/dialog_driver.h"
#include "plugins/resource/frame/tests/archive_dll.h"
#include "tools/testgen/archive_builder.h"

namespace kvl::test {
namespace {

using testgen::ArchiveKind;

// The INI section that the GRP fixture writes through ArchiveIni.
constexpr char kGrpSection[] = "OWZ GRP Resource File Plug-In";
// Control ids in the Select dialog, shared by the tests below.
constexpr int kList = 1000, kSelectAll = 1002, kSelectNone = 1003, kInvert = 1004, kFilter = 1005;

std::string IniValue(const ArchiveDll& d, const char* key) {
  char text[16] = {};
  // The section is the plug-in's Description. A missing key reads as "", and values are cut to 15
  // characters.
  GetPrivateProfileStringA(d->Description, key, "", text, sizeof text, d.IniPath().c_str());
  return text;
}

// Config is run twice per plug-in. The first run clears the AskSelect box (1001) and any AddIndex
// box and presses OK, so it returns 1. The second run sees those boxes still cleared, presses the
// defaults button, which checks them again, and then cancels, so it returns 0.
TEST(ArchiveConfig, OkStoresTheBoxesCancelChangesNothingDefaultsChecksAll) {
  struct Plugin {
    const char* dll;
    const char* caption;
    int addIndexBox;  // 0: none
    int defaults;
  } plugins[] = {{"grparc.dll", "GRP Plug-In Configuration", 1008, 1009},
                 {"wadarc.dll", "WAD Plug-In Configuration", 1008, 1009},
                 {"dsndarc.dll", "DSND Plug-In Configuration", 1007, 1008},
                 {"cluarc.dll", "CLU Plug-In Configuration", 0, 1009}};
  for (const Plugin& p : plugins) {
    ArchiveDll d(p.dll, "");
    int result = -1;
    bool shown = DriveDialog(
        p.caption,
        [&](HWND dialog) {
          EXPECT_TRUE(IsChecked(dialog, 1001));
          SetChecked(dialog, 1001, false);
          // CLU has no AddIndex box, so its AddIndex key is expected to stay absent ("").
          if (p.addIndexBox != 0) SetChecked(dialog, p.addIndexBox, false);
          PressButton(dialog, IDOK);
        },
        [&] { result = d->Config(nullptr); });
    ASSERT_TRUE(shown) << p.dll;
    EXPECT_EQ(result, 1);
    shown = DriveDialog(
        p.caption,
        [&](HWND dialog) {
          EXPECT_FALSE(IsChecked(dialog, 1001));
          // The command is sent directly, so the boxes' states are read back at once.
          SendMessageA(dialog, WM_COMMAND, p.defaults, 0);
          EXPECT_TRUE(IsChecked(dialog, 1001));
          if (p.addIndexBox != 0) {
            EXPECT_TRUE(IsChecked(dialog, p.addIndexBox));
          }
          PressButton(dialog, IDCANCEL);
        },
        [&] { result = d->Config(nullptr); });
    ASSERT_TRUE(shown);
    EXPECT_EQ(result, 0);
    // The settings reach the INI file at Shutdown: OK's, not Cancel's.
    std::string ini = d.Dir().File("KVL.ini");
    // IniPath points into the local `ini` string, which dies at the end of this iteration, so it
    // is cleared again after Shutdown.
    d->IniPath = ini.c_str();
    d->Shutdown();
    EXPECT_EQ(IniValue(d, "AskSelect"), "off") << p.dll;
    EXPECT_EQ(IniValue(d, "AddIndex"), p.addIndexBox != 0 ? "off" : "") << p.dll;
    d->IniPath = nullptr;
  }
}

TEST(ArchiveAbout, CreditsNameThePlugInAndItsVersion) {
  struct Plugin {
    const char* dll;
    const char* caption;
    const char* firstLine;
  } plugins[] = {{"grparc.dll", "About OWZ GRP Plug-In", "OWZ GRP Resource File Plug-In v0.90"},
                 {"cluarc.dll", "About OWZ CLU Plug-In", "OWZ CLU Resource File Plug-In v0.80"}};
  for (const Plugin& p : plugins) {
    ArchiveDll d(p.dll, "");
    std::string credits;
    int result = 0;
    bool shown = DriveDialog(
        p.caption,
        [&](HWND dialog) {
          credits = ControlText(dialog, 1001);
          PressButton(dialog, IDOK);
        },
        [&] { result = d->About(nullptr); });
    ASSERT_TRUE(shown) << p.dll;
    EXPECT_EQ(result, IDOK);
    // Only the text before the first carriage return is compared, so the rest of the credits can
    // change freely.
    EXPECT_EQ(credits.substr(0, credits.find('\r')), p.firstLine);
  }
}

std::string StatusText(HWND dialog, int id) {
  char text[256] = {};
  // SB_GETTEXTA copies the status bar's first part into a 256-byte buffer.
  SendDlgItemMessageA(dialog, id, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
  return text;
}

void WaitReady(HWND dialog, int status_bar) {
  // WaitFor polls until the status reads "Ready". The ASSERT then fails the test when it never
  // did.
  WaitFor([&] { return StatusText(dialog, status_bar) == "Ready"; });
  ASSERT_EQ(StatusText(dialog, status_bar), "Ready");
}

int ListCount(HWND dialog) { return static_cast<int>(SendDlgItemMessageA(dialog, kList, LB_GETCOUNT, 0, 0)); }

std::string ListLine(HWND dialog, int item) {
  char text[256] = {};
  SendDlgItemMessageA(dialog, kList, LB_GETTEXT, item, reinterpret_cast<LPARAM>(text));
  return text;
}

// LB_SETSEL takes the on/off flag as wParam and the item index as lParam, and it only works on a
// multiple-selection list.
void Select(HWND dialog, int item, bool on) { SendDlgItemMessageA(dialog, kList, LB_SETSEL, on, item); }

class GrpSelection : public ::testing::Test {
 protected:
  // AskSelect is on, so List shows the dialog. A.VOC's 3000 bytes show as 2 KB. README has no
  // extension, and C.voc folds into *.VOC, so the filter box holds three texts.
  GrpSelection() : d_("grparc.dll", ArchiveIni(kGrpSection, true, true)) {
    path_ = d_.Dir().File("music.grp");
    WriteFileBytes(path_, testgen::BuildArchive(ArchiveKind::Grp, {{"A.VOC", std::vector<uint8_t>(3000, 1)},
                                                                    {"B.MID", {2}},
                                                                    {"C.voc", {3}},
                                                                    {"README", {4}},
                                                                    {"E.VOC", {5}}}));
  }

  // Lists through the dialog, driven by `drive` once it is ready.
  std::vector<std::string> ListWith(const std::function<void(HWND)>& drive, bool* listed) {
    std::vector<std::string> names;
    // DriveDialog waits for the window with this caption and runs the driver on it while the last
    // lambda blocks inside List.
    bool shown = DriveDialog(
        "Select files to process from archive: music.grp",
        [&](HWND dialog) {
          WaitReady(dialog, 1006);
          drive(dialog);
        },
        [&] { names = d_.List(path_, listed); });
    EXPECT_TRUE(shown);
    return names;
  }

  ArchiveDll d_;
  std::string path_;
};

TEST_F(GrpSelection, PickedMembersComeBackInListOrder) {
  bool listed = false;
  std::vector<std::string> names = ListWith(
      [](HWND dialog) {
        EXPECT_EQ(ListCount(dialog), 5);
        EXPECT_EQ(ListLine(dialog, 0), "A.VOC       \t2 KB");
        // Items are picked out of order (3, then 0) to show that the result follows list order.
        // Names come back as index/name.
        Select(dialog, 3, true);
        Select(dialog, 0, true);
        PressButton(dialog, IDOK);
      },
      &listed);
  EXPECT_EQ(names, (std::vector<std::string>{"0/A.VOC", "3/README"}));
}

TEST_F(GrpSelection, FilterListsOneExtensionInAnyCase) {
  bool listed = false;
  std::vector<std::string> names = ListWith(
      [](HWND dialog) {
        HWND box = GetDlgItem(dialog, kFilter);
        ASSERT_EQ(SendMessageA(box, CB_GETCOUNT, 0, 0), 3);  // *.*, *.VOC, *.MID
        char text[32] = {};
        SendMessageA(box, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, "*.VOC");
        // CB_SETCURSEL does not send CBN_SELCHANGE, so the notification is sent by hand.
        SendMessageA(box, CB_SETCURSEL, 1, 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kFilter, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
        // A.VOC, C.voc and E.VOC remain, and they keep their archive indices 0, 2 and 4.
        EXPECT_EQ(ListCount(dialog), 3);
        SendMessageA(dialog, WM_COMMAND, kSelectAll, 0);
        PressButton(dialog, IDOK);
      },
      &listed);
  EXPECT_EQ(names, (std::vector<std::string>{"0/A.VOC", "2/C.voc", "4/E.VOC"}));
}

TEST_F(GrpSelection, InvertSelectsTheOthers) {
  bool listed = false;
  std::vector<std::string> names = ListWith(
      [](HWND dialog) {
        // Only B.MID is picked, so inverting picks the other four.
        Select(dialog, 1, true);
        SendMessageA(dialog, WM_COMMAND, kInvert, 0);
        PressButton(dialog, IDOK);
      },
      &listed);
  EXPECT_EQ(names, (std::vector<std::string>{"0/A.VOC", "2/C.voc", "3/README", "4/E.VOC"}));
  // Select All then Invert leaves 0 picked, and inverting again gives 5. After Select None, OK
  // returns no list.
  names = ListWith(
      [](HWND dialog) {
        SendMessageA(dialog, WM_COMMAND, kSelectAll, 0);
        SendMessageA(dialog, WM_COMMAND, kInvert, 0);
        EXPECT_EQ(SendDlgItemMessageA(dialog, kList, LB_GETSELCOUNT, 0, 0), 0);
        SendMessageA(dialog, WM_COMMAND, kInvert, 0);
        EXPECT_EQ(SendDlgItemMessageA(dialog, kList, LB_GETSELCOUNT, 0, 0), 5);
        SendMessageA(dialog, WM_COMMAND, kSelectNone, 0);
        PressButton(dialog, IDOK);
      },
      &listed);
  EXPECT_FALSE(listed);  // nothing selected: no list
}

TEST_F(GrpSelection, CancelGivesNoList) {
  // `listed` starts true, so the check shows that List set it false.
  bool listed = true;
  ListWith([](HWND dialog) {
    Select(dialog, 0, true);
    PressButton(dialog, IDCANCEL);
  }, &listed);
  EXPECT_FALSE(listed);
}

// Each format has its own caption wording, status bar id and line pattern. WAD names have no index
// prefix beyond the number, DSND adds ".raw", and CLU names members by an eight-digit hex index
// with no number prefix.
TEST(ArchiveSelection, OtherFormatsUseTheirCaptionsAndLines) {
  struct Plugin {
    const char* dll;
    ArchiveKind kind;
    const char* caption;
    int status_bar;
    const char* firstLine;
    const char* firstName;
  } plugins[] = {
      {"wadarc.dll", ArchiveKind::Wad, "Select lumps to process from archive: x.dat", 1006, "DSPISTOL\t1 KB",
       "0/DSPISTOL"},
      {"dsndarc.dll", ArchiveKind::Dsnd, "Select files to process from archive: x.dat", 1005, "DSPISTOL.raw\t1 KB",
       "0/DSPISTOL.raw"},
      {"cluarc.dll", ArchiveKind::Clu, "Select files to process from archive: x.dat", 1006,
       "00000000.CLUSFX\t1 KB", "00000000.CLUSFX"},
  };
  for (const Plugin& p : plugins) {
    ArchiveDll d(p.dll, "");
    // The directory name contains a '.', and the caption must still show only "x.dat".
    std::string path = d.Dir().Subdir("a.b") + "x.dat";
    WriteFileBytes(path, testgen::BuildArchive(p.kind, {{"DSPISTOL", std::vector<uint8_t>(1024, 1)}, {"X", {2}}}));
    std::vector<std::string> names;
    bool shown = DriveDialog(
        p.caption,
        [&](HWND dialog) {
          WaitReady(dialog, p.status_bar);
          // 1024 bytes show as 1 KB. These patterns have no padding, unlike GRP's "%-12s".
          EXPECT_EQ(ListLine(dialog, 0), p.firstLine);
          // In the DSND dialog, id 1005 is its status bar, so GetDlgItem finds a control there. In
          // WAD and CLU, nothing has that id.
          EXPECT_EQ(GetDlgItem(dialog, kFilter) == nullptr, p.status_bar != 1005) << "the filter box is GRP's alone";
          Select(dialog, 0, true);
          PressButton(dialog, IDOK);
        },
        [&] { names = d.List(path); });
    ASSERT_TRUE(shown) << p.dll;
    EXPECT_EQ(names, std::vector<std::string>{p.firstName}) << p.dll;
  }
}

}  // namespace
}  // namespace kvl::test
