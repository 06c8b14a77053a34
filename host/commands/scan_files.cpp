/*
 * Scans files and directories for audio stored inside them and appends each item found to the
 * playlist. Each entry point builds its own PlaylistScanner. The scanner keeps a playlist append
 * batch open and runs a FileScanner that reports to the progress window and appends through the
 * lambda. ScanFiles and ScanDirectory open their own progress windows and show the count through
 * Inform. ScanFile works under the caller's window and shows no box.
 */
#include "host/commands/scan_files.h"

#include "host/commands/file_dialogs.h"
#include "host/commands/window_progress.h"
#include "host/scanning/directory_walk.h"
#include "host/scanning/file_scanner.h"
#include "host/ui/file_batch.h"
#include "host/ui/progress.h"

namespace kvl::commands {
namespace {

// A scanner over the progress window that appends what it finds, with the
// play window refreshed per batch while it lives.
class PlaylistScanner {
 public:
  // Members are built in declaration order, so progress_ exists before scanner_ is given it, and
  // batch_ is destroyed last, after the scanner.
  explicit PlaylistScanner(const CommandContext& context)
      : batch_(*context.playlist),
        scanner_(*context.plugins, context.probe, progress_,
                 [list = context.playlist](PlaylistNode* node) { list->AppendNode(node); }) {}
  // Returns how many items this one file added.
  DWORD Scan(const std::string& path) { return scanner_.ScanFile(path.c_str()); }
  WindowScanProgress& Progress() { return progress_; }

 private:
  playlist::Playlist::AppendBatch batch_;
  WindowScanProgress progress_;
  scan::FileScanner scanner_;
};

// Shown even for zero, when the box reads "Found no files.".
DWORD TellFound(const CommandContext& context, HWND owner, DWORD found) {
  Inform(context, owner, scan::FoundFilesText(found));
  return found;
}

}  // namespace

DWORD ScanFile(const CommandContext& context, const std::string& path) {
  // No progress window is opened here; the scan reports to the one the caller already has open.
  PlaylistScanner scanner(context);
  return scanner.Scan(path);
}

namespace {

DWORD ScanEachFile(const CommandContext& context, HWND owner, const std::vector<std::string>& paths) {
  PlaylistScanner scanner(context);
  DWORD found = 0;
  // One path gets a plain window captioned with its name; several share a batch window whose top
  // line changes per file.
  if (paths.size() == 1) {
    ui::OpenProgress(owner, ui::kProgressDialog, ("File search: " + ui::FileNamePart(paths[0])).c_str());
    found = scanner.Scan(paths[0]);
    ui::CloseProgress();
  } else {
    // The batch's return is taken as the total: files holding two, none and one item give 3 in the
    // tests.
    found = ui::RunFileBatch(owner, paths, "File search", nullptr, [&](const std::string& path) {
      ui::SetTopLine(("Resource: " + ui::FileNamePart(path)).c_str());
      return scanner.Scan(path);
    });
  }
  return found;
}

DWORD ScanEachFileIn(const CommandContext& context, HWND owner, const std::string& directory, bool recurse) {
  PlaylistScanner scanner(context);
  ui::OpenProgress(owner, ui::kProgressDialogWithSkip, "File search");
  DWORD found = scan::WalkDirectory(directory, recurse, scanner.Progress(),
                                    [&](const std::string& path) { return scanner.Scan(path); });
  ui::CloseProgress();
  return found;
}

}  // namespace

DWORD ScanFiles(const CommandContext& context, HWND owner, const std::vector<std::string>& paths) {
  // An empty path list returns 0 without opening a window or showing a box.
  if (paths.empty()) return 0;
  return TellFound(context, owner, ScanEachFile(context, owner, paths));
}

DWORD ScanDirectory(const CommandContext& context, HWND owner, const std::string& directory,
                    bool recurse) {
  return TellFound(context, owner, ScanEachFileIn(context, owner, directory, recurse));
}

void ScanFilesCommand(const CommandContext& context, HWND owner) {
  std::string filter = PluginFilter(*context.plugins, FilterOrder::kResourceFirst);
  ScanFiles(context, owner, ChooseFilesToOpen(owner, "Select file(s) to search for audio files within", filter));
}

void ScanDirectoryCommand(const CommandContext& context, HWND owner) {
  std::optional<std::string> directory =
      ChooseDirectory(owner, "Select directory to scan files from", RecurseChoice());
  // RecurseChoice is read again after the dialog, because the dialog's recurse box can change it
  // between the two calls.
  if (directory) ScanDirectory(context, owner, *directory, RecurseChoice());
}

}  // namespace kvl::commands
