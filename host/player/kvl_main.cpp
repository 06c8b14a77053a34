// The program entry of KVL and its message loop.
#include <windows.h>
#include <commctrl.h>

#include "host/player/kvl_resources.h"
#include "host/player/play_window.h"
#include "host/saving/progress.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  using namespace kvl::player;
  Program& program = TheProgram();
  program.instance = instance;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  program.location = kvl::host::LocateProgram();
  char quit[8] = {};
  program.quitAtIdle = GetEnvironmentVariableA("KVL_QUIT_AT_IDLE", quit, sizeof quit) > 0 &&
                       quit[0] == '1';
  kvl::saving::SetProgressResources(instance);
  HACCEL playKeys = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDA_PLAY_WINDOW));
  HACCEL playlistKeys = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDA_PLAYLIST_WINDOW));
  program.menu = LoadMenuA(instance, MAKEINTRESOURCEA(IDM_MAIN));

  HWND window = CreatePlayWindow(program, GetFocus());
  if (window == nullptr) return 1;

  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (playKeys != nullptr && TranslateAcceleratorA(program.playWindow, playKeys, &msg)) continue;
    if (playlistKeys != nullptr && program.playlistWindow != nullptr &&
        TranslateAcceleratorA(program.playlistWindow, playlistKeys, &msg)) {
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  DestroyWindow(window);
  if (program.menu != nullptr) DestroyMenu(program.menu);
  if (playKeys != nullptr) DestroyAcceleratorTable(playKeys);
  if (playlistKeys != nullptr) DestroyAcceleratorTable(playlistKeys);
  return static_cast<int>(msg.wParam);
}
