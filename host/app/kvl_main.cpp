// The program entry of KVL. The release program ignores its command line.
// The test build (KVL_test.exe, KVL_TEST_BUILD) takes these switches:
//   --quit-at-idle          end through the normal close as soon as start-up
//                           is done (the settings are written as usual)
//   --idle-picture FILE     with --quit-at-idle: save a picture of the idle
//                           window as a BMP file first
//   --idle-report FILE      with --quit-at-idle: describe the loaded playlist
//                           (node count, current node) in a text file first
//   --playlist-benchmark LIST.zpl REPORT.txt
//                           the playlist window's whole-program benchmark
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/app/playlist_benchmark.h"
#include "host/app/program_actions.h"
#include "host/app/program_session.h"
#include "host/playlist_window/playlist_window.h"
#include "host/plugins/reporting.h"

namespace {

#ifdef KVL_TEST_BUILD
void ReadTestSwitches(kvl::app::Program& program) {
  for (int i = 1; i < __argc; ++i) {
    if (std::strcmp(__argv[i], "--quit-at-idle") == 0) {
      program.quitAtIdle = true;
    } else if (std::strcmp(__argv[i], "--idle-picture") == 0 && i + 1 < __argc) {
      program.idlePicture = __argv[++i];
    } else if (std::strcmp(__argv[i], "--idle-report") == 0 && i + 1 < __argc) {
      program.idleReport = __argv[++i];
    }
  }
}
#endif

int Run(HINSTANCE instance) {
  using namespace kvl::app;
  Program& program = TheProgram();
  program.instance = instance;
  program.location = kvl::host::LocateProgram();
#ifdef KVL_TEST_BUILD
  ReadTestSwitches(program);
#endif
  kvl::app::InstallProgramActions(program);
  kvl::playlist_window::InstallPlaylistWindow(program);
  ProgramSession session(program);
  if (session.Start(GetFocus()) == nullptr) return 1;
#ifdef KVL_TEST_BUILD
  std::vector<std::string> args(__argv + (__argc > 0 ? 1 : 0), __argv + __argc);
  if (auto benchmark = kvl::app::FindPlaylistBenchmark(args)) {
    kvl::app::RunPlaylistBenchmark(program, session, *benchmark);
  }
#endif
  int code = session.RunMessageLoop();
  session.End();
  return code;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  try {
    return Run(instance);
  } catch (...) {
    kvl::host::ReportCurrentException();
    return 1;
  }
}
