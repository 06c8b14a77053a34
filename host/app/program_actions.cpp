#include "host/app/program_actions.h"

#include "host/commands/add_files.h"
#include "host/commands/playlist_files.h"
#include "host/commands/program_context.h"
#include "host/commands/save_files.h"
#include "host/commands/scan_files.h"
#include "host/info/info_dialog.h"
#include "host/player/options/options_sheet.h"
#include "host/ui/progress.h"

namespace kvl::app {

namespace {

// Runs a modal sheet owned by the play window with the playlist window
// disabled too, so that neither takes input while it is open. The owner
// stands for a sheet that was shown and has been closed, null for one that
// could not be created.
template <typename OpenSheet>
HWND RunModalSheet(Program& program, HWND owner, OpenSheet open) {
  HWND playlist = program.playlistWindow;
  bool disabled = playlist != nullptr && playlist != owner && IsWindowEnabled(playlist);
  if (disabled) EnableWindow(playlist, FALSE);
  INT_PTR result = open();
  if (disabled && IsWindow(playlist)) EnableWindow(playlist, TRUE);
  return result == -1 ? nullptr : owner;
}

}  // namespace

void InstallProgramActions(Program& program) {
  ProgramActions& a = program.actions;
  Program* p = &program;
  a.addFiles = [p](HWND owner) { commands::AddFilesCommand(commands::ProgramContext(*p), owner); };
  a.scanFiles = [p](HWND owner) { commands::ScanFilesCommand(commands::ProgramContext(*p), owner); };
  a.loadLists = [p](HWND owner) { commands::LoadPlaylistDialog(commands::ProgramContext(*p), owner); };
  a.addFile = [p](HWND owner, const char* path) {
    HWND window = ui::ProgressWindow();
    return commands::AddFile(commands::ProgramContext(*p), window != nullptr ? window : owner, path);
  };
  a.scanFile = [p](HWND, const char* path) { return commands::ScanFile(commands::ProgramContext(*p), path); };
  a.loadList = [p](HWND, const char* path) { return commands::LoadPlaylist(commands::ProgramContext(*p), path); };
  a.savePlaylist = [p](HWND owner) { return commands::SavePlaylistDialog(commands::ProgramContext(*p), owner); };
  a.saveNodes = [p](HWND owner, const std::vector<PlaylistNode*>& nodes) {
    commands::SaveFiles(commands::ProgramSavingContext(*p), owner, nodes);
  };
  a.convertNodes = [p](HWND owner, const std::vector<PlaylistNode*>& nodes) {
    commands::ConvertFiles(commands::ProgramSavingContext(*p), owner, nodes);
  };
  a.openOptions = [p](HWND owner) {
    return RunModalSheet(*p, owner, [&] { return player::options::OpenOptions(*p, owner); });
  };
  a.openInfo = [p](HWND owner) {
    return RunModalSheet(*p, owner, [&] { return info::ShowInfoDialog(p->instance, owner); });
  };
}

}  // namespace kvl::app
