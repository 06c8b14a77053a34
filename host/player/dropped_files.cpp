/*
 * Handles a shell drop on a KVL window. It reads the drop mode from the program settings and, when
 * the mode is "ask", lets a popup at the drop point choose it. It then runs the matching program
 * action over the dropped paths through ProcessFiles. The scan mode also tells the user how many
 * files were found.
 */
#include "host/player/dropped_files.h"

#include "host/player/kvl_resources.h"

namespace kvl::player {

namespace {

constexpr int kDropPopup = 3;  // position of "Drop" in menu 100

// Uses the installed inform action when there is one, otherwise a plain message box owned by the
// focused window.
void Inform(const app::Program& p, HWND window, const std::string& text) {
  if (p.actions.inform) {
    p.actions.inform(window, text);
  } else {
    MessageBoxA(GetFocus(), text.c_str(), "Kavrel", MB_OK | MB_ICONINFORMATION);
  }
}

void DropFiles(const app::Program& p, HWND window, int mode, const std::vector<std::string>& files) {
  const app::ProgramActions& a = p.actions;
  switch (mode) {
    case CMD_DROP_SCAN: {
      // A missing scan action returns without a message; load and add pass their actions along as
      // they are, and ProcessFiles returns 0 for an empty action.
      if (!a.scanFile) return;
      DWORD found = ProcessFiles(window, files, {"File search", "Scanned files"}, a.scanFile);
      char text[64];
      wsprintfA(text, "Found %lu files.", found);
      Inform(p, window, found == 0 ? "Found no files." : text);
      break;
    }
    case CMD_DROP_LOAD:
      ProcessFiles(window, files, {"Playlist loading", "Loaded playlists"}, a.loadList);
      break;
    case CMD_DROP_ADD:
      ProcessFiles(window, files, {"File verification", "Verified files"}, a.addFile);
      break;
    default:
      break;  // no choice in the popup
  }
}

}  // namespace

void HandleDrop(app::Program& p, HWND window, HDROP drop) {
  // Even an ignored drop is finished, so its handle is released.
  if (p.listBusy) {
    DragFinish(drop);
    return;
  }
  SetForegroundWindow(window);
  int mode = p.settings.program.dropSupport;
  if (mode == kDropAsk) {
    POINT at{};
    DragQueryPoint(drop, &at);
    ClientToScreen(window, &at);
    // TPM_RETURNCMD makes the popup return the chosen command id, or 0 when it is dismissed, and
    // DropFiles treats 0 as no choice.
    mode = TrackPopupMenu(GetSubMenu(p.menu, kDropPopup),
                          TPM_RETURNCMD | TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, window,
                          nullptr);
  }
  DropFiles(p, window, mode, DroppedFileNames(drop));
  // DragFinish frees the drop handle, so it comes only after the names have been copied out.
  DragFinish(drop);
}

}  // namespace kvl::player
