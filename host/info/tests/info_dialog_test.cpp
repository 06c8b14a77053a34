// The information dialog in this process with KVL's resources and texts:
// its pages, their texts, the page it opens on, and the tips text against
// the accelerator tables linked into the program.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/info/info_dialog.h"
#include "host/info/info_resources.h"
#include "host/player/window_picture.h"
#include "tests/support/modal_script.h"
#include "tests/support/windows_test_support.h"

namespace kvl::info {
namespace {

using kvl::test::ModalScript;
using kvl::test::Once;

// Text resource of each page in kPages order, so index i here matches page i of the sheet.
constexpr int kPageTexts[] = {IDT_INFO_MAIN, IDT_INFO_CREDITS, IDT_INFO_HELP, IDT_INFO_TIPS, IDT_INFO_OPTIONS,
                              IDT_INFO_PROJECT};

// Same approach as the main page's helper: a buffer with room for the terminator, cut to the count
// copied.
std::string WindowText(HWND window) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

class InfoDialogTest : public ::testing::Test {
 protected:
  // InfoStartPage() is a process-wide static, so each test starts from the main page.
  void SetUp() override { InfoStartPage() = 0; }

  // Opens the sheet and runs `steps` in it; true when all ran and it closed.
  bool WithSheet(std::vector<ModalScript::Step> steps) {
    INT_PTR result = 0;
    bool done = sheetScript.Run(std::move(steps), [&] { result = ShowInfoDialog(instance, nullptr); });
    // ShowInfoDialog returns -1 when the sheet could not be created, which fails the run even if
    // every step ran.
    return done && result != -1;
  }
  HWND ShowPage(int index) { return sheetScript.ShowPage(index); }
  int CurrentIndex() { return sheetScript.CurrentIndex(); }

  HINSTANCE instance = GetModuleHandleA(nullptr);
  kvl::test::SheetScript sheetScript{"OWZ Kavrel Info"};
};

TEST_F(InfoDialogTest, EveryPageShowsItsTextAndIsPictured) {
  const char* names[] = {"main", "credits", "help", "tips", "options", "project"};
  std::vector<std::string> titles;
  std::vector<bool> pictures;
  std::vector<ModalScript::Step> steps;
  // One step per page shows it, checks its text, reads its tab title and saves a picture of the
  // whole sheet.
  for (int i = 0; i < 6; ++i) {
    steps.push_back(Once([&, i] {
      HWND page = ShowPage(i);
      ASSERT_NE(page, nullptr);
      // Page 0 shows its text in IDC_INFO_MAIN_TEXT, the text pages in IDC_INFO_TEXT.
      std::string shown = WindowText(GetDlgItem(page, i == 0 ? IDC_INFO_MAIN_TEXT : IDC_INFO_TEXT));
      std::string text = LoadInfoText(instance, kPageTexts[i]);
      EXPECT_EQ(shown, text) << names[i];
      EXPECT_NE(text, "No info available.") << names[i];
      // More than 200 bytes rules out a near-empty or placeholder resource.
      EXPECT_GT(text.size(), 200u) << names[i];
      char title[64] = {};
      TCITEMA item{};
      item.mask = TCIF_TEXT;
      item.pszText = title;
      item.cchTextMax = sizeof title;
      // The tab title is read from the sheet's tab control, item i, into the 64-byte buffer.
      TabCtrl_GetItem(PropSheet_GetTabControl(sheetScript.Sheet()), i, &item);
      titles.push_back(title);
      pictures.push_back(player::SaveWindowPicture(
          sheetScript.Sheet(), kvl::test::BuildTreeFile(std::string("kvl_info_") + names[i] + ".bmp").c_str()));
    }));
  }
  steps.push_back(Once([&] {
    HWND apply = GetDlgItem(sheetScript.Sheet(), 0x3021);
    // The sheet is created with PSH_NOAPPLYNOW, so this control must be absent or hidden.
    EXPECT_TRUE(apply == nullptr || !IsWindowVisible(apply));
    HWND main = sheetScript.Page(0);
    EXPECT_EQ(WindowText(GetDlgItem(main, IDC_INFO_VIEW_DOCS)), "&View docs");
    PropSheet_PressButton(sheetScript.Sheet(), PSBTN_CANCEL);
  }));
  ASSERT_TRUE(WithSheet(std::move(steps)));
  EXPECT_EQ(titles, (std::vector<std::string>{"KVL", "Credits", "Help", "Tips", "Options", "Project"}));
  EXPECT_EQ(pictures, std::vector<bool>(6, true));
}

// The sheet opens three times. The first starts at 0 and closes with OK on page 3. The second
// starts at 3 and closes with Cancel on page 5. The third starts at 5, so both buttons save the
// page in front.
TEST_F(InfoDialogTest, OpensOnThePageInFrontWhenItWasLastClosed) {
  int opened = -1;
  ASSERT_TRUE(WithSheet({Once([&] {
    opened = CurrentIndex();
    ShowPage(3);
    PropSheet_PressButton(sheetScript.Sheet(), PSBTN_OK);
  })}));
  EXPECT_EQ(opened, 0);
  ASSERT_TRUE(WithSheet({Once([&] {
    opened = CurrentIndex();
    ShowPage(5);
    PropSheet_PressButton(sheetScript.Sheet(), PSBTN_CANCEL);
  })}));
  EXPECT_EQ(opened, 3);
  ASSERT_TRUE(WithSheet({Once([&] {
    opened = CurrentIndex();
    PropSheet_PressButton(sheetScript.Sheet(), PSBTN_CANCEL);
  })}));
  EXPECT_EQ(opened, 5);
}

TEST_F(InfoDialogTest, AMissingTextShowsThatNoInfoIsAvailable) {
  // The test expects no TEXT resource 999, so the fallback text comes back.
  EXPECT_EQ(LoadInfoText(instance, 999), "No info available.");
}

// "View docs" opens KVL.txt beside KVL.exe: it ships in dist with every text.
TEST_F(InfoDialogTest, TheDocumentationFileShipsWithEveryText) {
  std::vector<uint8_t> bytes = kvl::test::ReadFileBytes(kvl::test::DistDir() + "KVL.txt");
  std::string docs(bytes.begin(), bytes.end());
  for (int id : kPageTexts) {
    std::string text = LoadInfoText(instance, id);
    // Each page's loaded text must appear verbatim somewhere in the shipped file.
    EXPECT_NE(docs.find(text), std::string::npos) << id;
  }
}

// Key names as the tips text writes them.
std::string KeyName(const ACCEL& accel) {
  // Names for virtual keys that are neither letters, digits nor function keys.
  static const std::map<WORD, std::string> special = {
      {VK_CLEAR, "Clear"}, {VK_INSERT, "Insert"}, {VK_DELETE, "Delete"}, {VK_RETURN, "Enter"},
      {VK_LEFT, "Left"},   {VK_RIGHT, "Right"}, {VK_UP, "Up"},  {VK_DOWN, "Down"},   {VK_ESCAPE, "Esc"},
      {VK_SPACE, "Space"}, {VK_HOME, "Home"},   {VK_END, "End"}, {VK_BACK, "Backspace"}, {VK_TAB, "Tab"},
      {VK_PRIOR, "Page Up"}, {VK_NEXT, "Page Down"},
  };
  std::string name;
  // Modifiers come in the order Ctrl, Shift, Alt, e.g. "Ctrl+Shift+A".
  if (accel.fVirt & FCONTROL) name += "Ctrl+";
  if (accel.fVirt & FSHIFT) name += "Shift+";
  if (accel.fVirt & FALT) name += "Alt+";
  WORD key = accel.key;
  // Character keys, digits and letters are named by the key code itself: FCONTROL|FVIRTKEY with
  // 'A' gives "Ctrl+A".
  if (!(accel.fVirt & FVIRTKEY) || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
    return name + static_cast<char>(key);
  }
  // VK_F1 to VK_F24 become F1 to F24, e.g. VK_F5 gives "F5".
  if (key >= VK_F1 && key <= VK_F24) return name + "F" + std::to_string(key - VK_F1 + 1);
  auto found = special.find(key);
  // A key found in no list gets a name the tips text will not match, so the comparison fails and
  // shows the code.
  return name + (found != special.end() ? found->second : "unknown key " + std::to_string(key));
}

TEST_F(InfoDialogTest, TipsListExactlyTheKeysOfTheAcceleratorTables) {
  // The tips text: a heading per window, then "key<TAB>action" lines.
  std::map<std::string, std::vector<std::string>> keys;
  std::map<std::string, std::vector<std::string>> actions;
  std::istringstream lines(LoadInfoText(instance, IDT_INFO_TIPS));
  std::string heading;
  for (std::string line; std::getline(lines, line);) {
    // getline splits only at LF, leaving the CR that EditControlText put before it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t tab = line.find('\t');
    // Lines without a tab are headings. Only the two window headings switch sections; other such
    // lines are skipped.
    if (tab == std::string::npos) {
      if (line == "Play window" || line == "Playlist window") heading = line;
      continue;
    }
    // A key line before any window heading fails the test.
    ASSERT_FALSE(heading.empty()) << line;
    keys[heading].push_back(line.substr(0, tab));
    actions[heading].push_back(line.substr(tab + 1));
  }
  int tables = 0;
  for (auto [id, title] : {std::pair{101, "Play window"}, std::pair{102, "Playlist window"}}) {
    HACCEL table = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(id));
    // When a table is missing from the program, its heading must have no key lines.
    if (table == nullptr) {
      EXPECT_EQ(keys.count(title), 0u) << title;
      continue;
    }
    ++tables;
    // The first call, with no buffer, returns the entry count; the second copies the entries.
    std::vector<ACCEL> entries(static_cast<size_t>(CopyAcceleratorTableA(table, nullptr, 0)));
    CopyAcceleratorTableA(table, entries.data(), static_cast<int>(entries.size()));
    std::vector<std::string> expected;
    for (const ACCEL& a : entries) expected.push_back(KeyName(a));
    // Keys must match the table entry for entry, in the table's order.
    EXPECT_EQ(keys[title], expected) << title;
    for (const std::string& action : actions[title]) {
      // An empty action, or one starting with "Command ", counts as a key without a name.
      EXPECT_FALSE(action.empty() || action.rfind("Command ", 0) == 0) << title << ": a key without a name";
    }
  }
  EXPECT_GE(tables, 1);
  EXPECT_EQ(actions["Play window"].front(), "Add File(s)");  // Ctrl+A, the table's first entry
}

}  // namespace
}  // namespace kvl::info
