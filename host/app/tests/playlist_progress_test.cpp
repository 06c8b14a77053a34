// The playlist's long edits in the program's windows: clearing under a
// "Playlist clearing" progress window (or the one a running operation
// shows), sorting under "Sorting list" wait windows, and the add-file
// rounds' progress window while an archive's members are appended.
#include "host/app/playlist_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/plugins/probe_rounds.h"
#include "host/ui/progress.h"
#include "host/ui/progress_probe.h"
#include "host/ui/progress_resources.h"
#include "tests/fakes/fake_format.h"
#include "tests/support/modal_script.h"
#include "tests/support/plugin_test_host.h"

namespace kvl::app {
namespace {

// Empty for a null window, so a missing progress window is recorded as an empty caption.
std::string Caption(HWND window) {
  char text[128] = {};
  if (window != nullptr) GetWindowTextA(window, text, sizeof text);
  return text;
}

std::string ItemText(HWND window, int id) {
  char text[512] = {};
  if (window != nullptr) GetDlgItemTextA(window, id, text, sizeof text);
  return text;
}

// Rows that note which progress or wait window shows while the list edits
// them.
class WatchingRows : public playlist::PlaylistRows {
 public:
  HWND Window() override { return nullptr; }
  // Each append records the caption of whatever progress window is open at that moment.
  void InsertRow(size_t, PlaylistNode*) override { progressCaptions.push_back(Caption(ui::ProgressWindow())); }
  // Each deleted row records the progress window's caption, its first status line and whether its
  // Cancel was enabled.
  void DeleteRow(size_t) override {
    HWND progress = ui::ProgressWindow();
    progressCaptions.push_back(Caption(progress));
    firstStatus.push_back(ItemText(progress, IDC_PROGRESS_STATUS1));
    cancelEnabled.push_back(IsWindowEnabled(GetDlgItem(progress, IDC_PROGRESS_CANCEL)) != 0);
  }
  void DeleteRows(const std::vector<size_t>&) override {}
  void UpdateRow(size_t, PlaylistNode*) override {}
  void SelectOnly(size_t) override {}
  bool AnySelected() override { return false; }
  std::vector<size_t> SelectedRows() override { return {}; }
  // Checked inside the reorder, while the sort is still running.
  void RowsReordered() override { waitShown = test::ModalScript::FindWindowTitled("Sorting list") != nullptr; }
  void RowsCleared() override {}
  void ApplyEnablingRules() override {}

  std::vector<std::string> progressCaptions, firstStatus;
  std::vector<bool> cancelEnabled;
  bool waitShown = false;
};

class PlaylistProgressTest : public ::testing::Test {
 protected:
  PlaylistProgressTest() {
    playlist::PlayerHooks hooks;
    // Only the clearing and sorting hooks are set; the player hooks stay empty.
    AddPlaylistProgress(program_, hooks);
    list_.SetPlayerHooks(hooks);
    list_.AttachRows(&rows_);
  }
  // Detached first: rows_ is destroyed before program_, which owns the list that points at it.
  ~PlaylistProgressTest() override { list_.AttachRows(nullptr); }
  void Fill(int count) {
    for (int i = 0; i < count; ++i) list_.AppendNode(test::NewNode("NONE", "NONE", "C:\\x.bin", "", 0, 10));
    // Drops what the appends recorded, so each test sees only its own edit.
    rows_.progressCaptions.clear();
  }

  Program program_;
  playlist::Playlist& list_ = program_.playlist;
  WatchingRows rows_;
};

TEST_F(PlaylistProgressTest, ClearingShowsItsOwnProgressWindowWithoutCancel) {
  Fill(4);
  // With a file name set, the status names the file: C:\Lists\games.zpl shows as Clearing
  // games.zpl.
  list_.SetFileName("C:\\Lists\\games.zpl");
  list_.ClearPlaylist();
  EXPECT_EQ(rows_.progressCaptions, std::vector<std::string>(4, "Playlist clearing"));
  ASSERT_EQ(rows_.firstStatus.size(), 4u);
  EXPECT_EQ(rows_.firstStatus[0], "Clearing games.zpl");
  EXPECT_EQ(rows_.cancelEnabled, std::vector<bool>(4, false));
  // The clearing window is closed again once ClearPlaylist returns.
  EXPECT_EQ(ui::ProgressWindow(), nullptr);
}

TEST_F(PlaylistProgressTest, ClearingInsideARunningOperationKeepsItsProgressWindow) {
  Fill(2);
  // An open progress window stands for a running operation such as loading a list.
  HWND outer = ui::OpenProgress(nullptr, ui::kDoubleProgressDialog, "Playlist loading");
  ASSERT_NE(outer, nullptr);
  list_.ClearPlaylist();
  // Clearing reuses it, leaving it open with Cancel enabled for the outer operation to close.
  EXPECT_EQ(ui::ProgressWindow(), outer);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(outer, IDC_PROGRESS_CANCEL)));
  ui::CloseProgress();
  EXPECT_EQ(list_.Count(), 0u);
}

TEST_F(PlaylistProgressTest, SortingShowsAWaitWindowWhileItRuns) {
  Fill(3);
  // Any sort reorders the rows, which is where the wait window is looked for.
  list_.SortPlaylist(playlist::kRandomizeList);
  EXPECT_TRUE(rows_.waitShown);
  // Gone again; only this process's windows count: other test programs on
  // the same display sort lists of their own.
  EXPECT_EQ(test::ModalScript::FindWindowTitled("Sorting list"), nullptr);
}

TEST_F(PlaylistProgressTest, AddingAnArchiveAppendsUnderTheRoundsProgressWindow) {
  test::PluginTestHost host({"rawfile.dll", "fake_audio.dll", "fake_resource.dll"});
  test::TempDir dir;
  std::string path = dir.File("pack.fkr");
  auto item = [](size_t bytes) { return fake::MakeAudioItem(2000, 2, 16, std::vector<uint8_t>(bytes, 3)); };
  // The archive holds two fake audio items, one in a subfolder; each becomes one appended node.
  test::WriteFileBytes(path, fake::MakeArchive({{"snd\\one.fak", item(4000)}, {"two.fak", item(8000)}}));
  list_.SetPlugins(&host.Plugins());
  // The rounds report through this probe, which has no owner window.
  ui::WindowProbeProgress progress(nullptr);
  host::OfferFile(host.Plugins(), {}, path.c_str(), progress, [&](PlaylistNode* node) { list_.AppendNode(node); });
  EXPECT_EQ(rows_.progressCaptions, std::vector<std::string>(2, "Adding files from resource"));
  ASSERT_NE(ui::ProgressWindow(), nullptr) << "the command closes it, not the rounds";
  ui::CloseProgress();
  EXPECT_EQ(list_.Count(), 2u);
  // Detaches the test host's plug-ins before host goes at the end of the test.
  list_.SetPlugins(nullptr);
}

}  // namespace
}  // namespace kvl::app
