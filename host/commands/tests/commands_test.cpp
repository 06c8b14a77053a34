// The playlist commands without their dialogs, through real plug-in DLLs:
// the fake audio plug-in (type FAKE) and its catch-all twin (FAKEALL), the
// fake archive plug-in (FAKERES) and the plain-file plug-in (PLAIN).
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/commands/add_files.h"
#include "host/commands/file_dialogs.h"
#include "host/commands/playlist_files.h"
#include "host/commands/scan_files.h"
#include "host/ui/file_batch.h"
#include "host/ui/progress.h"
#include "host/ui/progress_resources.h"
#include "tests/fakes/fake_format.h"
#include "tests/support/plugin_test_host.h"

namespace kvl::commands {
namespace {

using Bytes = std::vector<uint8_t>;

// Mirrors the playlist's appends and lets a test act on the n-th one, as
// the user pressing Skip or Cancel while the command runs.
class WatchingRows : public playlist::PlaylistRows {
 public:
  // Returns null, as no list view stands behind these rows.
  HWND Window() override { return nullptr; }
  // Called once per appended node; records the progress window open at that moment (null for none)
  // and passes the 1-based count of appends so far to onInsert, so a test can press Skip or Cancel
  // at, say, the first append while the command is still running.
  void InsertRow(size_t, PlaylistNode*) override {
    progressWindows.push_back(ui::ProgressWindow());
    if (onInsert) onInsert(progressWindows.size());
  }
  // The rest of the interface does nothing; these tests watch only appends.
  void DeleteRow(size_t) override {}
  void DeleteRows(const std::vector<size_t>&) override {}
  void UpdateRow(size_t, PlaylistNode*) override {}
  void SelectOnly(size_t) override {}
  bool AnySelected() override { return false; }
  std::vector<size_t> SelectedRows() override { return {}; }
  void RowsReordered() override {}
  void RowsCleared() override {}
  void ApplyEnablingRules() override {}

  std::vector<HWND> progressWindows;  // the open progress window at each append
  // Receives 1 on the first append after progressWindows was last cleared, since the count is that
  // vector's size.
  std::function<void(size_t appended)> onInsert;
};

// The user pressing a button of the open progress window.
void Press(int button) {
  // SendMessage runs the button's handler at once on this thread, inside the append that triggered
  // it, as a click during the command would.
  SendMessageA(ui::ProgressWindow(), WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}
void PressSkip() { Press(IDC_PROGRESS_SKIP); }
void PressCancel() { Press(IDC_PROGRESS_CANCEL); }

// Every .fak file and archive member below holds these same bytes.
Bytes Item() { return fake::MakeAudioItem(8000, 1, 8, {9, 9, 9, 9}); }

class CommandsTest : public ::testing::Test {
 protected:
  explicit CommandsTest(const std::vector<std::string>& plugins = {"fake_audio.dll", "fake_audio_catchall.dll",
                                                                   "fake_resource.dll", "rawfile.dll"})
      : host_(plugins) {
    // Progress dialogs are loaded from the test executable's own resources.
    ui::SetProgressResources(GetModuleHandleA(nullptr));
    list_.SetPlugins(&host_.Plugins());
    list_.SetNoTime(true);
    list_.AttachRows(&rows_);
    context_.plugins = &host_.Plugins();
    context_.playlist = &list_;
    // No CD drive letters are reported, and inform collects the texts of would-be message boxes in
    // boxes_ so they can be checked without a user.
    context_.playlistFiles.cdDriveLetters = [] { return std::string(); };
    context_.inform = [this](HWND, const std::string& text) { boxes_.push_back(text); };
  }
  // The body runs before members are destroyed; rows_ is declared after list_ and so is destroyed
  // first, so the list must drop its pointer here.
  ~CommandsTest() override { list_.AttachRows(nullptr); }

  // Writes into the host's test directory and returns the full path; a subdirectory in the name
  // has to be made with Subdir first.
  std::string Write(const std::string& name, const Bytes& bytes) {
    std::string path = host_.Dir().File(name);
    test::WriteFileBytes(path, bytes);
    return path;
  }
  std::string Archive(const std::string& name, const std::vector<fake::ArchiveMember>& members) {
    return Write(name, fake::MakeArchive(members));
  }

  // "audio/resource/data string/title" of every node, in list order.
  std::vector<std::string> Items() const {
    std::vector<std::string> items;
    for (PlaylistNode* n = list_.Head(); n != nullptr; n = n->Next) {
      // A PLAIN item has an empty data string, giving "FAKE/PLAIN//sound.fak".
      items.push_back(std::string(n->AudioType) + "/" + n->ResourceType + "/" + n->ResourceDataString +
                      "/" + n->AudioTitle);
    }
    return items;
  }
  std::vector<std::string> SortedTitles() const {
    std::vector<std::string> titles;
    for (PlaylistNode* n = list_.Head(); n != nullptr; n = n->Next) titles.push_back(n->AudioTitle);
    std::sort(titles.begin(), titles.end());
    return titles;
  }

  test::PluginTestHost host_;
  playlist::Playlist list_;
  WatchingRows rows_;
  CommandContext context_;
  std::vector<std::string> boxes_;
};

// The first error reported, without the system's explanation after it.
std::string FirstErrorLine(const test::CapturedReports& reports) {
  std::vector<std::string> errors = reports.Errors();
  // No reported errors gives an empty string.
  if (errors.empty()) return "";
  // For a one-line error find returns npos, and substr then keeps all of it.
  return errors.front().substr(0, errors.front().find('\n'));
}

// Only the fake audio plug-in searches for its ID string: its catch-all
// twin would find every item a second time.
class ScanCommandsTest : public CommandsTest {
 protected:
  ScanCommandsTest() : CommandsTest({"fake_audio.dll", "rawfile.dll"}) {}
};

// Each case sets the probe's two switches, multipleResource then multipleAudio, and lists the
// expected items in list order.
struct AddCase {
  const char* name;
  bool multipleResource;
  bool multipleAudio;
  std::vector<std::string> expected;
};

class AddFilesTest : public CommandsTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddFilesTest, AppendsEveryAcceptedItemOfEveryFile) {
  const AddCase& c = GetParam();
  context_.probe = {c.multipleResource, c.multipleAudio};
  host_.Dir().Subdir("dir");
  std::string pack = Archive("pack.fkr", {{"sub\\one.fak", Item()}, {"notes.txt", {'h', 'i'}}, {"two.fak", Item()}});
  std::string plain = Write("dir\\sound.fak", Item());
  // AddFiles returns 2 in every case while 3 or 6 items are appended: it counts files, not items.
  EXPECT_EQ(AddFiles(context_, nullptr, {pack, plain}), 2u);
  // notes.txt appears in no expectation, so no plug-in makes an item of it.
  EXPECT_EQ(Items(), c.expected);
  EXPECT_EQ(ui::ProgressWindow(), nullptr);
  EXPECT_TRUE(list_.Changed());
}

// Empty titles become the member's or the file's name without directory.
const AddCase kAddCases[] = {
    {"OnePluginEach", false, false,
     {"FAKE/FAKERES/sub\\one.fak/one.fak", "FAKE/FAKERES/two.fak/two.fak", "FAKE/PLAIN//sound.fak"}},
    {"ArchiveAlsoWholeThroughPlain", true, false,
     {"FAKE/FAKERES/sub\\one.fak/one.fak", "FAKE/FAKERES/two.fak/two.fak", "FAKE/PLAIN//sound.fak"}},
    {"EveryAudioPlugin", false, true,
     {"FAKE/FAKERES/sub\\one.fak/one.fak", "FAKEALL/FAKERES/sub\\one.fak/one.fak",
      "FAKE/FAKERES/two.fak/two.fak", "FAKEALL/FAKERES/two.fak/two.fak", "FAKE/PLAIN//sound.fak",
      "FAKEALL/PLAIN//sound.fak"}},
};

// Each instance is named after its case, as
// "Settings/AddFilesTest.AppendsEveryAcceptedItemOfEveryFile/OnePluginEach".
INSTANTIATE_TEST_SUITE_P(Settings, AddFilesTest, ::testing::ValuesIn(kAddCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::string Caption(HWND window) {
  // 128 characters are enough for every caption checked here.
  char text[128] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

TEST_F(CommandsTest, OneFileOpensAProgressWindowOnlyForAResourceWithSeveralEntries) {
  std::string single = Archive("single.fkr", {{"only.fak", Item()}});
  std::string plain = Write("plain.fak", Item());
  std::string pack = Archive("pack.fkr", {{"a.fak", Item()}, {"b.fak", Item()}});
  AddFiles(context_, nullptr, {single});
  AddFiles(context_, nullptr, {plain});
  // Both single adds record null at their append: neither a one-entry archive nor a plain file
  // opens a progress window.
  ASSERT_EQ(rows_.progressWindows, (std::vector<HWND>{nullptr, nullptr}));
  std::string caption;
  rows_.onInsert = [&](size_t) { caption = Caption(ui::ProgressWindow()); };
  AddFiles(context_, nullptr, {pack});
  // The two-entry archive does open one, and closes it before AddFiles returns.
  EXPECT_EQ(caption, "Adding files from resource");
  EXPECT_EQ(ui::ProgressWindow(), nullptr);
  EXPECT_EQ(SortedTitles(), (std::vector<std::string>{"a.fak", "b.fak", "only.fak", "plain.fak"}));
}

TEST_F(CommandsTest, SeveralFilesRunUnderTheFileVerificationWindow) {
  std::string a = Write("a.fak", Item());
  std::string b = Write("b.fak", Item());
  std::vector<std::string> captions;
  rows_.onInsert = [&](size_t) { captions.push_back(Caption(ui::ProgressWindow())); };
  AddFiles(context_, nullptr, {a, b});
  // Two files share one "File verification" window, seen at both appends.
  EXPECT_EQ(captions, (std::vector<std::string>{"File verification", "File verification"}));
}

TEST_F(CommandsTest, SkipEndsTheResourceAndCancelEndsTheCommand) {
  std::string pack = Archive("pack.fkr", {{"one.fak", Item()}, {"two.fak", Item()}, {"three.fak", Item()}});
  std::string plain = Write("sound.fak", Item());
  // Skip at the first append ends pack.fkr after one.fak, but the command goes on to sound.fak.
  rows_.onInsert = [](size_t appended) { if (appended == 1) PressSkip(); };
  AddFiles(context_, nullptr, {pack, plain});
  EXPECT_EQ(SortedTitles(), (std::vector<std::string>{"one.fak", "sound.fak"}));

  list_.ClearPlaylist();
  // Clearing progressWindows restarts at 1 the count that onInsert receives.
  rows_.progressWindows.clear();
  // Cancel at the first append ends the whole command: sound.fak is never added and the window is
  // closed.
  rows_.onInsert = [](size_t appended) { if (appended == 1) PressCancel(); };
  AddFiles(context_, nullptr, {pack, plain});
  EXPECT_EQ(SortedTitles(), (std::vector<std::string>{"one.fak"}));
  EXPECT_EQ(ui::ProgressWindow(), nullptr);
}

struct DirectoryCase {
  const char* name;
  bool recurse;
  std::vector<std::string> titles;
};

class AddDirectoryTest : public CommandsTest, public ::testing::WithParamInterface<DirectoryCase> {};

TEST_P(AddDirectoryTest, WalksTheDirectoryButNeverDotDirectories) {
  host_.Dir().Subdir("root");
  host_.Dir().Subdir("root\\sub");
  host_.Dir().Subdir("root\\sub\\deeper");
  host_.Dir().Subdir("root\\.hidden");
  Write("root\\top.fak", Item());
  Write("root\\sub\\inner.fak", Item());
  Write("root\\sub\\deeper\\deep.fak", Item());
  // The file under ".hidden" must never be found, with or without recursion.
  Write("root\\.hidden\\never.fak", Item());
  Archive("root\\sub\\pack.fkr", {{"m1.fak", Item()}, {"m2.fak", Item()}});
  std::vector<std::string> captions;
  rows_.onInsert = [&](size_t) { captions.push_back(Caption(ui::ProgressWindow())); };
  DWORD files = AddDirectory(context_, nullptr, host_.Dir().File("root"), GetParam().recurse);
  EXPECT_EQ(SortedTitles(), GetParam().titles);
  // Files are counted, not items: top, inner, deep and pack make 4 with recursion, though 5 titles
  // appear; without it only top.fak counts.
  EXPECT_EQ(files, GetParam().recurse ? 4u : 1u);
  // Archive members met in the walk are appended under the same "Verifying files" window.
  EXPECT_EQ(captions, std::vector<std::string>(GetParam().titles.size(), "Verifying files"));
  EXPECT_EQ(ui::ProgressWindow(), nullptr);
}

const DirectoryCase kDirectoryCases[] = {
    {"Recurse", true, {"deep.fak", "inner.fak", "m1.fak", "m2.fak", "top.fak"}},
    {"TopOnly", false, {"top.fak"}},
};

INSTANTIATE_TEST_SUITE_P(Walk, AddDirectoryTest, ::testing::ValuesIn(kDirectoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandsTest, CancelEndsTheDirectoryWalk) {
  host_.Dir().Subdir("root");
  for (const char* name : {"a.fak", "b.fak", "c.fak"}) Write(std::string("root\\") + name, Item());
  // Cancel at the first append stops the walk after a single file.
  rows_.onInsert = [](size_t) { PressCancel(); };
  AddDirectory(context_, nullptr, host_.Dir().File("root"), true);
  EXPECT_EQ(list_.Count(), 1u);
}

// 3000 bytes of 0x11 with Item() copied in at offsets 500, 1500 and so on, one per i; the tests
// embed at most two.
Bytes WithEmbeddedItems(int items) {
  Bytes file(3000, 0x11);
  for (int i = 0; i < items; ++i) {
    Bytes item = Item();
    std::copy(item.begin(), item.end(), file.begin() + 500 + 1000 * i);
  }
  return file;
}

TEST_F(ScanCommandsTest, ScanningTellsHowManyItemsItFound) {
  std::string none = Write("none.bin", WithEmbeddedItems(0));
  std::string two = Write("two.bin", WithEmbeddedItems(2));
  std::string one = Write("one.bin", WithEmbeddedItems(1));
  EXPECT_EQ(ScanFiles(context_, nullptr, {none}), 0u);
  // Several files with nothing in them still end in one "Found no files." box.
  EXPECT_EQ(ScanFiles(context_, nullptr, {none, none, none}), 0u);
  EXPECT_EQ(ScanFiles(context_, nullptr, {two}), 2u);
  EXPECT_EQ(ScanFiles(context_, nullptr, {two, none, one}), 3u);
  EXPECT_EQ(boxes_, (std::vector<std::string>{"Found no files.", "Found no files.", "Found 2 files.",
                                               "Found 3 files."}));
  // Each call appended what it found: 0 + 0 + 2 + 3 = 5.
  EXPECT_EQ(list_.Count(), 5u);
  // Items found by scanning carry the title "<Unknown>".
  EXPECT_EQ(list_.Head()->AudioTitle, std::string("<Unknown>"));
  EXPECT_EQ(ui::ProgressWindow(), nullptr);
}

TEST_F(ScanCommandsTest, ScanningADirectoryStopsAtCancelAndCountsWhatWasFound) {
  host_.Dir().Subdir("root");
  host_.Dir().Subdir("root\\sub");
  Write("root\\sub\\a.bin", WithEmbeddedItems(2));
  Write("root\\b.bin", WithEmbeddedItems(2));
  // Without recursion only root\\b.bin is scanned, giving 2; with it a.bin adds 2 more.
  EXPECT_EQ(ScanDirectory(context_, nullptr, host_.Dir().File("root"), false), 2u);
  EXPECT_EQ(ScanDirectory(context_, nullptr, host_.Dir().File("root"), true), 4u);
  rows_.onInsert = [](size_t) { PressCancel(); };
  // Cancel at the first append stops the scan with 1 found, and the box still reports it as "Found
  // 1 files.".
  EXPECT_EQ(ScanDirectory(context_, nullptr, host_.Dir().File("root"), true), 1u);
  host_.Dir().Subdir("empty");
  // An empty directory gives 0 and the "Found no files." box.
  EXPECT_EQ(ScanDirectory(context_, nullptr, host_.Dir().File("empty"), true), 0u);
  EXPECT_EQ(boxes_, (std::vector<std::string>{"Found 2 files.", "Found 4 files.", "Found 1 files.",
                                               "Found no files."}));
}

TEST_F(CommandsTest, AFailedSaveKeepsThePlaylistChangedAndUnnamed) {
  AddFiles(context_, nullptr, {Write("a.fak", Item()), Write("b.fak", Item())});
  ASSERT_TRUE(list_.Changed());
  // The "missing" directory is never created, so saving into it fails.
  std::string nowhere = host_.Dir().File("missing\\list.zpl");
  EXPECT_FALSE(SavePlaylistAs(context_, nullptr, nowhere));
  EXPECT_TRUE(list_.Changed());
  EXPECT_EQ(list_.FileName(), "");
  EXPECT_EQ(FirstErrorLine(host_.Reports()), "Error saving playlist: " + nowhere);

  std::string path = host_.Dir().File("list.zpl");
  // A good save names the playlist after the file and clears its changed mark.
  EXPECT_TRUE(SavePlaylistAs(context_, nullptr, path));
  EXPECT_FALSE(list_.Changed());
  EXPECT_EQ(list_.FileName(), path);

  // A later failure leaves the name and keeps the unsaved edit marked.
  list_.RemoveAt(0);
  EXPECT_FALSE(SavePlaylistAs(context_, nullptr, nowhere));
  EXPECT_TRUE(list_.Changed());
  EXPECT_EQ(list_.FileName(), path);
  EXPECT_EQ(ui::ProgressWindow(), nullptr);
}

TEST_F(CommandsTest, LoadingNamesAnEmptyPlaylistOnlyWhenTheWholeFileWasRead) {
  AddFiles(context_, nullptr, {Write("a.fak", Item()), Write("b.fak", Item()), Write("c.fak", Item())});
  std::string path = host_.Dir().File("list.zpl");
  ASSERT_TRUE(SavePlaylistAs(context_, nullptr, path));
  list_.ClearPlaylist();

  // Three entries loaded into an empty list name it after the file and leave it unchanged.
  EXPECT_EQ(LoadPlaylists(context_, nullptr, {path}), 3u);
  EXPECT_EQ(list_.FileName(), path);
  EXPECT_FALSE(list_.Changed());

  // Two more loads add 6 to the 3 already there, 9 in all, and mark the list changed.
  EXPECT_EQ(LoadPlaylists(context_, nullptr, {path, path}), 6u);  // into a named playlist
  EXPECT_EQ(list_.Count(), 9u);
  EXPECT_TRUE(list_.Changed());

  list_.ClearPlaylist();
  rows_.progressWindows.clear();
  // Cancel at the second append keeps two entries; the partly read file leaves the list unnamed
  // and changed.
  rows_.onInsert = [](size_t appended) { if (appended == 2) PressCancel(); };
  LoadPlaylists(context_, nullptr, {path});
  EXPECT_EQ(list_.Count(), 2u);
  EXPECT_EQ(list_.FileName(), "");
  EXPECT_TRUE(list_.Changed());
}

TEST_F(CommandsTest, LoadingAMissingFileReportsItAndChangesNothing) {
  std::string path = host_.Dir().File("absent.zpl");
  // A missing file adds nothing, reports an error and leaves the name and changed mark as they
  // were.
  EXPECT_EQ(LoadPlaylists(context_, nullptr, {path}), 0u);
  EXPECT_EQ(FirstErrorLine(host_.Reports()), "Error loading playlist: " + path);
  EXPECT_EQ(list_.FileName(), "");
  EXPECT_FALSE(list_.Changed());
}

// Answers the folder dialog once it is up: records its caption and the
// state of the recurse box, clears the box, asks the dialog to select the
// directory and presses OK once the dialog's tree shows that directory
// selected. The dialog fills its tree after it has appeared, and a request
// made before that selects nothing, so the request is repeated at every tick
// until the tree shows the whole path (a name alone could be another folder
// of that name: the user's own folder is called "root" here). A dialog that
// has not selected it within kWaitLimitMs is cancelled.
struct FolderDialogAnswer {
  // Full path of the folder the dialog has to select.
  std::string directory;
  std::string caption;
  std::string boxText;
  // The recurse box's state as first seen, before it is unchecked.
  bool boxChecked = false;
  // Set on the first tick that finds the dialog; the one-time steps run only then.
  bool answered = false;
  bool selected = false;
  std::string shown;  // the tree's selection when the dialog was closed
  // Tick count at the first answer; the time limit counts from here, not from SetTimer.
  DWORD started = 0;
};
// A timer callback gets no user data, so the answer reaches it through this pointer; it is null
// outside the test that uses it.
FolderDialogAnswer* g_answer = nullptr;

// The texts of the dialog tree's selected item and of its parents, joined
// by '\\' from the top down ("Desktop\\My Computer\\ (C:)\\users\\..."); empty
// while nothing is selected.
std::string SelectedTreePath(HWND dialog) {
  // The folder dialog's tree is its first tree-view child; without one the path is empty.
  HWND tree = FindWindowExA(dialog, nullptr, WC_TREEVIEWA, nullptr);
  if (tree == nullptr) return {};
  std::string path;
  auto item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  while (item != nullptr) {
    char text[MAX_PATH] = {};
    TVITEMA info{};
    info.mask = TVIF_TEXT;
    info.hItem = item;
    info.pszText = text;
    info.cchTextMax = sizeof text;
    // A failed read of any item gives an empty path, which TreeShows never accepts.
    if (!SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info))) return {};
    // Each parent goes in front: caret "b", parent "a", root "C:" give "C:\\a\\b".
    path = path.empty() ? std::string(text) : std::string(text) + "\\" + path;
    item = reinterpret_cast<HTREEITEM>(
        SendMessageA(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)));
  }
  return path;
}

// True when the tree path shows `directory` ("C:\\a\\b"): the path ends with
// its folders below the drive.
bool TreeShows(const std::string& treePath, const std::string& directory) {
  // The drive part is dropped because the tree shows drives in its own form, as " (C:)":
  // "C:\\a\\b" leaves "\\a\\b", matched at the end of the tree path, and the leading backslash
  // keeps a folder "xa" from matching "a".
  std::string folders = directory.substr(directory.find('\\'));
  return treePath.size() >= folders.size() &&
         treePath.compare(treePath.size() - folders.size(), folders.size(), folders) == 0;
}

void CALLBACK AnswerFolderDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  // Ticks before the dialog is visible, or with no answer set, do nothing.
  HWND dialog = test::VisibleDialogOfThisThread();
  if (dialog == nullptr || g_answer == nullptr) return;
  if (!g_answer->answered) {
    g_answer->answered = true;
    g_answer->started = GetTickCount();
    g_answer->caption = Caption(dialog);
    HWND box = FindWindowExA(dialog, nullptr, "BUTTON", "Recurse subdirectories");
    if (box != nullptr) {
      g_answer->boxText = Caption(box);
      g_answer->boxChecked = SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
      // The test then expects RecurseChoice to read false and the walk to stay at the top level.
      SendMessageA(box, BM_SETCHECK, BST_UNCHECKED, 0);
    }
  }
  SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(g_answer->directory.c_str()));
  g_answer->shown = SelectedTreePath(dialog);
  g_answer->selected = TreeShows(g_answer->shown, g_answer->directory);
  // Keeps ticking until the directory shows or the limit has passed; unsigned subtraction stays
  // right across a wrap of GetTickCount.
  if (!g_answer->selected && GetTickCount() - g_answer->started < test::kWaitLimitMs) return;
  // The timer is killed before the dialog is closed so no later tick answers again.
  KillTimer(nullptr, timer);
  // Cancel when the directory never showed; the assert on selected then reports what the tree
  // showed.
  PostMessageA(dialog, WM_COMMAND, g_answer->selected ? IDOK : IDCANCEL, 0);
}

TEST_F(CommandsTest, AddDirectoryDialogOffersTheRecurseBoxAndKeepsItsState) {
  host_.Dir().Subdir("picked");
  host_.Dir().Subdir("picked\\sub");
  Write("picked\\top.fak", Item());
  Write("picked\\sub\\inner.fak", Item());
  FolderDialogAnswer answer;
  answer.directory = host_.Dir().File("picked");
  g_answer = &answer;
  RecurseChoice() = true;
  // A thread timer with no window fires through whatever message loop this thread runs, here the
  // folder dialog's modal loop inside AddDirectoryCommand.
  UINT_PTR timer = SetTimer(nullptr, 0, 100, &AnswerFolderDialog);
  AddDirectoryCommand(context_, nullptr);
  KillTimer(nullptr, timer);
  // Cleared so no later tick can touch the answer once it goes out of scope.
  g_answer = nullptr;
  ASSERT_TRUE(answer.answered);
  ASSERT_TRUE(answer.selected) << "the dialog did not select " << answer.directory << "; it shows " << answer.shown;
  EXPECT_EQ(answer.caption, "Select directory to add files from");
  EXPECT_EQ(answer.boxText, "Recurse subdirectories");
  EXPECT_TRUE(answer.boxChecked);
  EXPECT_FALSE(RecurseChoice());
  EXPECT_EQ(SortedTitles(), std::vector<std::string>{"top.fak"});
  // RecurseChoice is shared state, so it is set back for the tests that follow.
  RecurseChoice() = true;
}

TEST(FileDialogTexts, FilterAndSelectionAndExtension) {
  // Each argument is read past its embedded nulls up to a double null, which the literal's own
  // terminator completes.
  EXPECT_EQ(SplitMultiSelection("C:\\music\\one.wav\0"), (std::vector<std::string>{"C:\\music\\one.wav"}));
  EXPECT_EQ(SplitMultiSelection("C:\\music\0a.wav\0b.voc\0"),
            (std::vector<std::string>{"C:\\music\\a.wav", "C:\\music\\b.voc"}));
  // A root directory already ends in a backslash and gets no second one.
  EXPECT_EQ(SplitMultiSelection("C:\\\0a.wav\0b.voc\0"),
            (std::vector<std::string>{"C:\\a.wav", "C:\\b.voc"}));
  EXPECT_TRUE(SplitMultiSelection("\0").empty());
  // The extension is added only when the file name has none; the dot in "my.lists" belongs to a
  // directory and does not count.
  EXPECT_EQ(WithDefaultExtension("C:\\lists\\mine", ".zpl"), "C:\\lists\\mine.zpl");
  EXPECT_EQ(WithDefaultExtension("C:\\lists\\mine.txt", ".zpl"), "C:\\lists\\mine.txt");
  EXPECT_EQ(WithDefaultExtension("C:\\my.lists\\mine", ".zpl"), "C:\\my.lists\\mine.zpl");
}

TEST_F(CommandsTest, FilterListsAllFilesThenThePluginsInListOrder) {
  // The lengths are given so the embedded nulls stay in the strings.
  const std::string all("All Files (*.*)\0*.*\0", 20);
  const std::string audio("Fake Files (*.fak)\0*.fak\0", 25);
  const std::string archive("Fake Archives (*.fkr)\0*.fkr\0", 28);
  const std::string end(1, '\0');
  // FAKE and FAKEALL share one entry, so it appears twice; the plain-file plug-in adds none, and
  // end is the list's closing null.
  EXPECT_EQ(PluginFilter(host_.Plugins(), FilterOrder::kAudioFirst), all + audio + audio + archive + end);
  EXPECT_EQ(PluginFilter(host_.Plugins(), FilterOrder::kResourceFirst), all + archive + audio + audio + end);
}

}  // namespace
}  // namespace kvl::commands
