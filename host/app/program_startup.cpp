/*
 * Builds the start-up and shutdown that CreatePlayWindow runs around the play window.
 * StartProgram's order carries the dependencies: settings first, since plug-in folders, playlist
 * options and playback settings come from them; plug-ins loaded before the playlist gets them; the
 * playlist's engine hooks set before the engine starts; the last playlist loaded only once the
 * engine is initialised. EndProgram stops the engine before writing settings and unloading
 * plug-ins.
 */
#include "host/app/program_startup.h"

#include "host/app/playlist_progress.h"
#include "host/ui/progress.h"

namespace kvl::app {

namespace {

void LoadLastPlaylist(Program& p, const player::PlayWindowParts& parts) {
  player::LastPlaylist last = player::ReadLastPlaylist(p.location.iniPath);
  if (last.path.empty() || !p.actions.loadList) return;
  ui::OpenProgress(parts.window, ui::kProgressDialog, "Playlist loading");
  p.actions.loadList(parts.window, last.path.c_str());
  ui::CloseProgress();
  // A LastNode of -1, or one that NodeAt returns null for, falls back to the head; LastNode=1 on a
  // two-item list makes the second item current.
  PlaylistNode* node = last.node >= 0 ? p.playlist.NodeAt(static_cast<size_t>(last.node)) : nullptr;
  p.playlist.SetCurrent(node != nullptr ? node : p.playlist.Head());
  parts.view->Refresh();
}

}  // namespace

void StartProgram(Program& p, const player::PlayWindowParts& parts) {
  parts.showStep("Loading options...");
  p.settings = player::ReadSettings(p.location);
  // Progress windows keep this pointer into p.settings; EndProgram hands them null.
  ui::FollowProgressEasyMove(&p.settings.program.easyMove);
  parts.showStep("Init plug-ins...");
  p.plugins.SetDirectories(p.settings.pluginDirs.audio, p.settings.pluginDirs.resource);
  p.plugins.LoadAll({parts.window, p.location.iniPath.c_str()});
  parts.showStep("Init playlist...");
  p.playlist.SetPlugins(&p.plugins);
  p.playlist.SetNoTime(p.settings.program.noTime);
  player::PlayerView* view = parts.view;
  playlist::PlayerHooks hooks{[&p] { p.engine.Stop(); },
                              [&p] { return p.engine.PlayingNode(); },
                              [&p](PlaylistNode* node) { p.engine.Play(node); },
                              [view] { view->Refresh(); }};
  AddPlaylistProgress(p, hooks);
  p.playlist.SetPlayerHooks(std::move(hooks));
  parts.showStep("Init player...");
  p.engine.Init(parts.window, parts.playlist, parts.view, &p.settings.program.playback);
  parts.view->Refresh();
  if (p.settings.program.autoLoad) {
    LoadLastPlaylist(p, parts);
    if (p.settings.program.autoPlay) p.engine.Play(p.playlist.Current());
  }
}

void EndProgram(Program& p) {
  p.engine.Shutdown();
  player::WriteSettings(p.location.iniPath, p.settings);
  p.plugins.UnloadAll();
  ui::FollowProgressEasyMove(nullptr);
}

player::PlayWindowLifetime ProgramLifetime(Program& program) {
  return {[&program](const player::PlayWindowParts& parts) { StartProgram(program, parts); },
          [&program] { EndProgram(program); }};
}

}  // namespace kvl::app
