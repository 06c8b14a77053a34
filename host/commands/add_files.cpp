/*
 * Adds single files, chosen file lists and whole directories to the playlist by sending every path
 * through AddFile. AddFile hands the path to host::OfferFile with a probe progress tied to a
 * window and appends each node it yields. Multi-file and directory runs hold a
 * Playlist::AppendBatch for their whole length and run under a progress window whose handle each
 * AddFile call fetches again. The single-file path closes a progress window only if it did not
 * find one open.
 */
#include "host/commands/add_files.h"

#include "host/commands/file_dialogs.h"
#include "host/commands/window_progress.h"
#include "host/scanning/directory_walk.h"
#include "host/ui/file_batch.h"
#include "host/ui/progress.h"
#include "host/ui/progress_probe.h"

namespace kvl::commands {

DWORD AddFile(const CommandContext& context, HWND window, const std::string& path) {
  ui::WindowProbeProgress progress(window);
  playlist::Playlist& list = *context.playlist;
  // The lambda captures the playlist by reference, so each node goes into it as soon as OfferFile
  // reports it; OfferFile's result becomes the returned count.
  return static_cast<DWORD>(host::OfferFile(*context.plugins, context.probe, path.c_str(), progress,
                                            [&list](PlaylistNode* node) { list.AppendNode(node); }));
}

DWORD AddFiles(const CommandContext& context, HWND owner, const std::vector<std::string>& paths) {
  if (paths.empty()) return 0;
  if (paths.size() == 1) {
    // Remembered so that a window AddFile opens for a multi-entry resource is closed here, while
    // one the caller already had stays open.
    bool hadWindow = ui::ProgressWindow() != nullptr;
    DWORD added = AddFile(context, owner, paths[0]);
    if (!hadWindow) ui::CloseProgress();
    return added;
  }
  // The batch lives until return, so every append of the run falls inside it.
  playlist::Playlist::AppendBatch batch(*context.playlist);
  // ui::ProgressWindow() is read per file, giving each AddFile the window RunFileBatch has open at
  // that moment.
  return ui::RunFileBatch(owner, paths, "File verification", "Verified files",
                      [&](const std::string& path) { return AddFile(context, ui::ProgressWindow(), path); });
}

DWORD AddDirectory(const CommandContext& context, HWND owner, const std::string& directory,
                   bool recurse) {
  playlist::Playlist::AppendBatch batch(*context.playlist);
  // Opened before the walk and closed after it, so the scan and every AddFile share this one
  // window.
  ui::OpenProgress(owner, ui::kSimpleProgress, "Verifying files");
  WindowScanProgress progress;
  DWORD files = scan::WalkDirectory(directory, recurse, progress, [&](const std::string& path) {
    return AddFile(context, ui::ProgressWindow(), path);
  });
  ui::CloseProgress();
  return files;
}

void AddFilesCommand(const CommandContext& context, HWND owner) {
  std::string filter = PluginFilter(*context.plugins, FilterOrder::kAudioFirst);
  std::vector<std::string> paths = ChooseFilesToOpen(owner, "Select file(s) to add to playlist", filter);
  AddFiles(context, owner, paths);
}

void AddDirectoryCommand(const CommandContext& context, HWND owner) {
  std::optional<std::string> directory =
      ChooseDirectory(owner, "Select directory to add files from", RecurseChoice());
  // ChooseDirectory wrote the box's final state into RecurseChoice() through its reference, so
  // reading it again here uses the user's choice.
  if (directory) AddDirectory(context, owner, *directory, RecurseChoice());
}

}  // namespace kvl::commands
