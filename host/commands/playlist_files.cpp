/*
 * Loads playlist files into the playlist and saves it, keeping its file name and changed flag in
 * step with what is on disk. Loading appends nodes inside an AppendBatch with window progress. It
 * then uses the playlist's state from before the load to decide whether the file names the
 * playlist. Saving writes all nodes, and only a kSaved result renames the list. Both paths end by
 * invalidating the list's row window.
 */
#include "host/commands/playlist_files.h"

#include "host/commands/file_dialogs.h"
#include "host/commands/window_progress.h"
#include "host/ui/file_batch.h"
#include "host/ui/progress.h"

namespace kvl::commands {
namespace {

constexpr char kPlaylistFilterText[] = "OWZ Playlists (*.ZPL)\0*.zpl\0All Files (*.*)\0*.*\0";
// sizeof counts the literal's own closing NUL, which gives the double NUL that ends the filter.
const std::string kPlaylistFilter(kPlaylistFilterText, sizeof kPlaylistFilterText);

void RedrawRows(const playlist::Playlist& list) {
  if (list.Rows() != nullptr && list.Rows()->Window() != nullptr) {
    InvalidateRect(list.Rows()->Window(), nullptr, TRUE);
  }
}

}  // namespace

DWORD LoadPlaylist(const CommandContext& context, const std::string& path) {
  playlist::Playlist& list = *context.playlist;
  // Read before appending, because the load changes both.
  const bool wasEmpty = list.Empty();
  const bool named = !list.FileName().empty();
  WindowPlaylistFileProgress progress;
  zpl::LoadResult result;
  {
    playlist::Playlist::AppendBatch batch(list);
    result = zpl::LoadPlaylistFile(
        path, context.playlistFiles, progress,
        [&list](PlaylistNode* node) { list.AppendNode(node, playlist::TimeEstimate::kWhenShown); },
        context.relativeNames);
  }
  if (result.opened) {
    // Loading into a named list marks it changed even when interrupted; loading into an unnamed
    // list that already had nodes touches neither flag.
    if (named) {
      list.SetChanged(true);
    } else if (wasEmpty && !progress.Interrupted()) {
      // A partly loaded file must not become the playlist's name: saving
      // would then overwrite the file with the part that was loaded.
      list.SetFileName(path);
      list.SetChanged(false);
    }
  }
  RedrawRows(list);
  return result.nodes;
}

DWORD LoadPlaylists(const CommandContext& context, HWND owner, const std::vector<std::string>& paths) {
  if (paths.empty()) return 0;
  // Several files run under RunFileBatch's window; a single file gets its own progress dialog for
  // LoadPlaylist's progress to report to.
  if (paths.size() > 1) {
    return ui::RunFileBatch(owner, paths, "Playlist loading", "Loaded playlists",
                        [&](const std::string& path) { return LoadPlaylist(context, path); });
  }
  ui::OpenProgress(owner, ui::kProgressDialog, "Playlist loading");
  DWORD nodes = LoadPlaylist(context, paths[0]);
  ui::CloseProgress();
  return nodes;
}

bool SavePlaylistAs(const CommandContext& context, HWND owner, const std::string& path) {
  playlist::Playlist& list = *context.playlist;
  ui::OpenProgress(owner, ui::kProgressDialog, "Playlist saving");
  WindowPlaylistFileProgress progress;
  zpl::SaveResult result =
      zpl::SavePlaylistFile(path, zpl::NodesFrom(list.Head()), context.playlistFiles, progress, context.relativeNames);
  ui::CloseProgress();
  // A cancelled or failed save keeps the old name and changed flag.
  const bool saved = result == zpl::SaveResult::kSaved;
  if (saved) {
    list.SetFileName(path);
    list.SetChanged(false);
  }
  RedrawRows(list);
  return saved;
}

void LoadPlaylistDialog(const CommandContext& context, HWND owner) {
  LoadPlaylists(context, owner, ChooseFilesToOpen(owner, "Select playlist(s) to load", kPlaylistFilter));
}

bool SavePlaylistDialog(const CommandContext& context, HWND owner) {
  // An empty playlist gets no save dialog and reports false.
  if (context.playlist->Empty()) return false;
  std::optional<std::string> path = ChooseFileToSave(
      owner, "Save playlist", kPlaylistFilter, ui::FileNamePart(context.playlist->FileName()), ".zpl");
  return path && SavePlaylistAs(context, owner, *path);
}

}  // namespace kvl::commands
