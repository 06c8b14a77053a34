// The program entry of KVL.
#include <windows.h>

#include "host/commands/program_actions.h"
#include "host/player/program_session.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  using namespace kvl::player;
  Program& program = TheProgram();
  program.instance = instance;
  program.location = kvl::host::LocateProgram();
  char quit[8] = {};
  program.quitAtIdle = GetEnvironmentVariableA("KVL_QUIT_AT_IDLE", quit, sizeof quit) > 0 &&
                       quit[0] == '1';
  kvl::commands::InstallProgramActions(program);
  ProgramSession session(program);
  if (session.Start(GetFocus()) == nullptr) return 1;
  int code = session.RunMessageLoop();
  session.End();
  return code;
}
