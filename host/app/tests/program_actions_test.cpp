// The commands as KVL installs them: the play window created by the
// program session in this process (its resources linked in) with the fake
// audio and archive plug-ins and the plain-file plug-in; files dropped on
// it and the last playlist at start-up reach the playlist.
#include "host/app/program_actions.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/app/program_session.h"
#include "host/commands/playlist_files.h"
#include "host/commands/program_context.h"
#include "host/player/kvl_resources.h"
#include "host/plugins/node_opening.h"
#include "host/plugins/text_fields.h"
#include "host/plugins/reporting.h"
#include "host/ui/progress.h"
#include "tests/fakes/fake_format.h"
#include "tests/support/captured_reports.h"
#include "tests/support/file_drop.h"
#include "tests/support/modal_script.h"
#include "tests/support/windows_test_support.h"

namespace kvl::commands {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Item() { return fake::MakeAudioItem(8000, 1, 8, {9, 9, 9, 9}); }

class ProgramActionsTest : public ::testing::Test {
 protected:
  ProgramActionsTest() {
    std::string plugins = dir_.Subdir("Plugins");
    test::CopyFiles(test::DistDir() + "Plugins\\", plugins, {"rawfile.dll"});
    test::CopyFiles(test::TestPluginDir(), plugins, {"fake_audio.dll", "fake_resource.dll"});
    test::WriteFileBytes(dir_.File("one.fak"), Item());
    test::WriteFileBytes(dir_.File("pack.fkr"), fake::MakeArchive({{"a.fak", Item()}, {"b.fak", Item()}}));
    Bytes embedded(2000, 0x11);
    Bytes item = Item();
    std::copy(item.begin(), item.end(), embedded.begin() + 700);
    test::WriteFileBytes(dir_.File("data.bin"), embedded);
  }
  ~ProgramActionsTest() override {
    End();
  }

  void Start(const std::string& playlistSection) {
    test::WriteFileText(dir_.File("KVL.ini"), "[Playlist]\nNoTime=on\n" + playlistSection);
    program_ = std::make_unique<app::Program>();
    program_->instance = GetModuleHandleA(nullptr);
    program_->location = {dir_.Path(), dir_.File("KVL.ini")};
    app::InstallProgramActions(*program_);
    program_->actions.inform = [this](HWND, const std::string& text) { informed_.push_back(text); };
    session_ = std::make_unique<app::ProgramSession>(*program_);
    window_ = session_->Start(nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void End() {
    if (session_) session_->End();
    session_.reset();
    program_.reset();
  }
  void Drop(const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back(dir_.File(name));
    SendMessageA(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(test::MakeFileDrop(paths)), 0);
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (PlaylistNode* n = program_->playlist.Head(); n != nullptr; n = n->Next) titles.push_back(n->AudioTitle);
    return titles;
  }

  test::CapturedReports errors_;
  test::TempDir dir_;
  std::unique_ptr<app::Program> program_;
  std::unique_ptr<app::ProgramSession> session_;
  HWND window_ = nullptr;
  std::vector<std::string> informed_;
};

TEST_F(ProgramActionsTest, DroppedFilesAreAddedScannedAndLoaded) {
  Start("AutoLoad=off\nDropSupport=add\n");
  Drop({"one.fak"});
  Drop({"pack.fkr", "one.fak"});
  EXPECT_EQ(Titles(), (std::vector<std::string>{"one.fak", "a.fak", "b.fak", "one.fak"}));
  std::string list = dir_.File("list.zpl");
  ASSERT_TRUE(SavePlaylistAs(ProgramContext(*program_), window_, list));
  End();

  Start("AutoLoad=off\nDropSupport=scan\n");
  Drop({"data.bin", "one.fak"});
  EXPECT_EQ(program_->playlist.Count(), 2u);
  EXPECT_EQ(informed_, std::vector<std::string>{"Found 2 files."});
  End();

  Start("AutoLoad=off\nDropSupport=load\n");
  Drop({"list.zpl"});
  EXPECT_EQ(Titles(), (std::vector<std::string>{"one.fak", "a.fak", "b.fak", "one.fak"}));
  EXPECT_EQ(program_->playlist.FileName(), list);
  EXPECT_FALSE(program_->playlist.Changed());
  EXPECT_EQ(ui::ProgressWindow(), nullptr);
}

TEST_F(ProgramActionsTest, TheLastPlaylistIsLoadedAtStartUpWhenAutoLoadIsOn) {
  Start("AutoLoad=off\nDropSupport=add\n");
  Drop({"pack.fkr"});
  std::string list = dir_.File("last.zpl");
  ASSERT_TRUE(SavePlaylistAs(ProgramContext(*program_), window_, list));
  End();

  Start("AutoLoad=on\nLastPlaylist=" + list + "\nLastNode=1\n");
  EXPECT_EQ(Titles(), (std::vector<std::string>{"a.fak", "b.fak"}));
  EXPECT_EQ(program_->playlist.Current(), program_->playlist.Tail());
  EXPECT_EQ(program_->playlist.FileName(), list);
  EXPECT_FALSE(program_->playlist.Changed());
  End();

  Start("AutoLoad=off\nLastPlaylist=" + list + "\n");
  EXPECT_TRUE(program_->playlist.Empty());
}

bool QuitPosted() {
  MSG msg;
  return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

size_t LineCount(const std::string& path) {
  std::vector<uint8_t> bytes = test::ReadFileBytes(path);
  return static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

// Answers the save dialog once it is up: records its caption and the name
// it proposes, then cancels it or saves to `path`.
struct SaveDialogAnswer {
  std::string path;  // empty: Cancel
  std::string caption;
  std::string proposed;
  bool answered = false;
};
SaveDialogAnswer* g_saveAnswer = nullptr;

std::string ControlText(HWND dialog, int id) {
  char text[MAX_PATH] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

void CALLBACK AnswerSaveDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = test::VisibleDialogOfThisThread();
  if (dialog == nullptr || g_saveAnswer == nullptr || g_saveAnswer->answered) return;
  KillTimer(nullptr, timer);
  g_saveAnswer->answered = true;
  char caption[64] = {};
  GetWindowTextA(dialog, caption, sizeof caption);
  g_saveAnswer->caption = caption;
  constexpr int kNameCombo = 0x47C, kNameEdit = 0x480;  // cmb13, edt1
  int name = GetDlgItem(dialog, kNameEdit) != nullptr ? kNameEdit : kNameCombo;
  g_saveAnswer->proposed = ControlText(dialog, name);
  if (g_saveAnswer->path.empty()) {
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  SetDlgItemTextA(dialog, name, g_saveAnswer->path.c_str());
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

// Leaving with Yes shows the save dialog, also for a playlist that has a
// name; cancelling it keeps the program running with the playlist changed.
TEST_F(ProgramActionsTest, YesOnLeavingShowsTheSaveDialogAndCancelKeepsTheProgramRunning) {
  Start("AutoLoad=off\nDropSupport=add\n");
  program_->playlist.SetAskFunction([](HWND, const std::string&) { return IDYES; });
  Drop({"pack.fkr"});
  std::string old = dir_.File("old.zpl");
  program_->playlist.SetFileName(old);

  SaveDialogAnswer cancel;
  g_saveAnswer = &cancel;
  UINT_PTR timer = SetTimer(nullptr, 0, 100, &AnswerSaveDialog);
  SendMessageA(window_, WM_COMMAND, CMD_EXIT, 0);
  KillTimer(nullptr, timer);
  ASSERT_TRUE(cancel.answered);
  EXPECT_EQ(cancel.caption, "Save playlist");
  EXPECT_EQ(cancel.proposed, "old.zpl");
  EXPECT_FALSE(QuitPosted());
  EXPECT_TRUE(program_->playlist.Changed());
  EXPECT_EQ(GetFileAttributesA(old.c_str()), INVALID_FILE_ATTRIBUTES);  // nothing saved silently

  SaveDialogAnswer save;
  save.path = dir_.File("chosen.zpl");
  g_saveAnswer = &save;
  timer = SetTimer(nullptr, 0, 100, &AnswerSaveDialog);
  SendMessageA(window_, WM_COMMAND, CMD_EXIT, 0);
  KillTimer(nullptr, timer);
  g_saveAnswer = nullptr;
  ASSERT_TRUE(save.answered);
  EXPECT_TRUE(QuitPosted());
  EXPECT_EQ(LineCount(save.path), 2u);
  EXPECT_EQ(program_->playlist.FileName(), save.path);
  EXPECT_FALSE(program_->playlist.Changed());
  EXPECT_TRUE(errors_.texts.empty());
}

std::string CurrentFolder() {
  char now[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, now);
  return host::WithTrailingBackslash(now);
}

// The program's current folder for one test, put back afterwards.
class FolderForTest {
 public:
  explicit FolderForTest(const std::string& folder) {
    GetCurrentDirectoryA(MAX_PATH, previous_);
    SetCurrentDirectoryA(folder.c_str());
  }
  ~FolderForTest() { SetCurrentDirectoryA(previous_); }

 private:
  char previous_[MAX_PATH] = {};
};

// KVL runs in the folder of a playlist that names its items relative to it
// (as `make run` starts it with Demo.zpl). Browsing to another folder in
// the Add File(s) dialog and cancelling leaves the program's current
// folder as it was, and the playlist's item still opens; saved again, the
// playlist still names it relative to its folder.
TEST_F(ProgramActionsTest, FileDialogsLeaveTheCurrentFolderAsItWas) {
  Start("AutoLoad=off\n");
  const std::string demo = dir_.Subdir("Demo");
  const std::string elsewhere = dir_.Subdir("Elsewhere");
  test::WriteFileBytes(demo + "one.fak", Item());
  test::WriteFileText(demo + "Demo.zpl", "<one.fak> <FAKE> <> <one.fak> <PLAIN> <> 0 FFFFFFFF\r\n");
  FolderForTest inDemo(demo);
  ASSERT_EQ(LoadPlaylists(ProgramContext(*program_), window_, {demo + "Demo.zpl"}), 1u);

  constexpr int kNameCombo = 0x47C, kNameEdit = 0x480;  // cmb13, edt1
  HWND dialog = nullptr;
  int name = kNameCombo;
  test::ModalScript script;
  script
      .Then([&] {
        dialog = test::ModalScript::FindWindowTitled("Select file(s) to add to playlist");
        if (dialog == nullptr) return false;
        name = GetDlgItem(dialog, kNameEdit) != nullptr ? kNameEdit : kNameCombo;
        SetDlgItemTextA(dialog, name, elsewhere.c_str());
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);  // a folder's name: the dialog goes there
        return true;
      })
      .Then([&] {
        if (!test::ControlText(dialog, name).empty()) return false;  // not there yet
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return true;
      });
  EXPECT_TRUE(script.Run([&] { SendMessageA(window_, WM_COMMAND, CMD_ADD_FILES, 0); }));
  EXPECT_EQ(program_->playlist.Count(), 1u);
  EXPECT_EQ(CurrentFolder(), demo);

  // Playing the item opens it.
  DWORD rate = 0;
  WORD channels = 0, bits = 0;
  NodeStream* stream =
      host::OpenForPlayback(nullptr, nullptr, program_->playlist.Head(), &rate, &channels, &bits);
  EXPECT_NE(stream, nullptr);
  host::CloseAfterPlayback(stream);
  EXPECT_STREQ(program_->playlist.Head()->ResourceName, (demo + "one.fak").c_str());
  // Saved again, the playlist holds what it held.
  ASSERT_TRUE(SavePlaylistAs(ProgramContext(*program_), window_, demo + "Demo.zpl"));
  std::vector<uint8_t> saved = test::ReadFileBytes(demo + "Demo.zpl");
  EXPECT_EQ(std::string(saved.begin(), saved.end()), "<one.fak> <FAKE> <> <one.fak> <PLAIN> <> 0 FFFFFFFF\r\n");
  EXPECT_TRUE(errors_.texts.empty()) << errors_.texts.front();
}

}  // namespace
}  // namespace kvl::commands
