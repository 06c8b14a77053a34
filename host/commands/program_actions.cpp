/*
 * Fills the program's action table with lambdas that the play window calls for its playlist
 * commands. Each action builds a fresh context from the program when it runs, so settings changed
 * after installation take effect. The file and playlist actions go straight to the command
 * functions. Options and info run as modal sheets with the playlist window disabled.
 */
#include "host/commands/program_actions.h"

#include "host/commands/add_files.h"
#include "host/commands/playlist_files.h"
#include "host/commands/save_files.h"
#include "host/commands/scan_files.h"
#include "host/info/info_dialog.h"
#include "host/player/options/options_sheet.h"
#include "host/saving/progress.h"

namespace kvl::commands {

namespace {

// Runs a modal sheet owned by the play window with the playlist window
// disabled too, so that neither takes input while it is open. The owner
// stands for a sheet that was shown and has been closed, null for one that
// could not be created.
template <typename OpenSheet>
HWND RunModalSheet(player::Program& program, HWND owner, OpenSheet open) {
  HWND playlist = program.playlistWindow;
  // Only a playlist window that exists, is not the owner itself and is enabled now gets disabled,
  // so the re-enable below never turns on a window this call did not turn off.
  bool disabled = playlist != nullptr && playlist != owner && IsWindowEnabled(playlist);
  if (disabled) EnableWindow(playlist, FALSE);
  INT_PTR result = open();
  // IsWindow keeps the call from re-enabling a handle whose window was destroyed while the sheet
  // ran.
  if (disabled && IsWindow(playlist)) EnableWindow(playlist, TRUE);
  // A result of -1 gives null; any other result, OK or Cancel alike, gives the owner back.
  return result == -1 ? nullptr : owner;
}

}  // namespace

CommandContext ProgramContext(player::Program& program) {
  CommandContext context;
  context.plugins = &program.plugins;
  context.playlist = &program.playlist;
  context.probe = program.settings.probe;
  const player::ProgramSettings& s = program.settings.program;
  context.playlistFiles.putCd = s.putCd;
  context.playlistFiles.treatCd = s.treatCd;
  context.playlistFiles.cdDrive = s.cdDrive;
  context.playlistFiles.cdDriveLetters = [] { return player::CdDriveLetters(); };
  return context;
}

void InstallProgramActions(player::Program& program) {
  player::ProgramActions& a = program.actions;
  // The program is captured by pointer, so it has to outlive every action installed here.
  player::Program* p = &program;
  a.addFiles = [p](HWND owner) { AddFilesCommand(ProgramContext(*p), owner); };
  a.scanFiles = [p](HWND owner) { ScanFilesCommand(ProgramContext(*p), owner); };
  a.loadLists = [p](HWND owner) { LoadPlaylistDialog(ProgramContext(*p), owner); };
  a.addFile = [p](HWND owner, const char* path) {
    // While a progress window is open, it becomes the owner of whatever AddFile shows, in place of
    // the given owner.
    HWND window = saving::ProgressWindow();
    return AddFile(ProgramContext(*p), window != nullptr ? window : owner, path);
  };
  // Scanning and loading one path take no owner; ScanFile works under whatever progress window is
  // already open.
  a.scanFile = [p](HWND, const char* path) { return ScanFile(ProgramContext(*p), path); };
  a.loadList = [p](HWND, const char* path) { return LoadPlaylist(ProgramContext(*p), path); };
  a.savePlaylist = [p](HWND owner) { return SavePlaylistDialog(ProgramContext(*p), owner); };
  a.saveNodes = [p](HWND owner, const std::vector<PlaylistNode*>& nodes) {
    SaveFiles(ProgramSavingContext(*p), owner, nodes);
  };
  a.convertNodes = [p](HWND owner, const std::vector<PlaylistNode*>& nodes) {
    ConvertFiles(ProgramSavingContext(*p), owner, nodes);
  };
  a.openOptions = [p](HWND owner) {
    // The inner lambda captures p and owner by reference; RunModalSheet calls it before the outer
    // lambda returns.
    return RunModalSheet(*p, owner, [&] { return player::options::OpenOptions(*p, owner); });
  };
  a.openInfo = [p](HWND owner) {
    return RunModalSheet(*p, owner, [&] { return info::ShowInfoDialog(p->instance, owner); });
  };
}

}  // namespace kvl::commands
