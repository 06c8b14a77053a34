// The program entry of KVL.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/commands/program_actions.h"
#include "host/player/program_session.h"
#include "host/playlist_window/playlist_benchmark.h"
#include "host/playlist_window/playlist_window.h"

// Starts KVL. It fills in the shared program object, installs the command actions and the playlist
// window, starts the session and, when the arguments ask for a playlist benchmark, runs it before
// the message loop. KVL_QUIT_AT_IDLE starting with '1' sets quitAtIdle. A failed start exits with
// code 1; otherwise the session ends and the loop's exit code is returned.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  using namespace kvl::player;
  Program& program = TheProgram();
  program.instance = instance;
  program.location = kvl::host::LocateProgram();
  char quit[8] = {};
  program.quitAtIdle = GetEnvironmentVariableA("KVL_QUIT_AT_IDLE", quit, sizeof quit) > 0 &&
                       quit[0] == '1';
  kvl::commands::InstallProgramActions(program);
  kvl::playlist_window::InstallPlaylistWindow(program);
  ProgramSession session(program);
  if (session.Start(GetFocus()) == nullptr) return 1;
  // Leaves out argv[0], the program name, when it is present.
  std::vector<std::string> args(__argv + (__argc > 0 ? 1 : 0), __argv + __argc);
  if (auto benchmark = kvl::playlist_window::FindPlaylistBenchmark(args)) {
    kvl::playlist_window::RunPlaylistBenchmark(program, session, *benchmark);
  }
  int code = session.RunMessageLoop();
  session.End();
  return code;
}
