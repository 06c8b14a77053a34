/*
 * Builds the playlist window's toolbar from a fixed table and keeps per-button data in the control
 * itself: each button's data holds the string number of its tooltip, which TooltipStringOf reads
 * back when a tooltip is requested and ShowPlayingFace replaces for the play button. Table entries
 * with command 0 become separators. FitToolbar lets the control size itself and reports its height
 * so the list can be placed below it.
 */
#include "host/playlist_window/playlist_toolbar.h"

#include <commctrl.h>

#include "host/playlist_window/playlist_window_resources.h"

namespace kvl::playlist_window {

namespace {

// The number of pictures in the toolbar bitmap; the table's image numbers index into them.
constexpr int kImageCount = 23;
constexpr int kPlayImage = 0;
constexpr int kPauseImage = 19;

// image indexes the toolbar bitmap and tooltip is a string resource number; separators use
// neither.
struct ButtonSpec {
  int command;  // 0: separator
  int image;
  int tooltip;
};

constexpr ButtonSpec kButtons[] = {
    {CMD_CLEAR_LIST, 5, IDS_CLEAR_LIST},
    {CMD_LOAD_LIST, 1, IDS_LOAD_LISTS},
    {CMD_SAVE_LIST, 2, IDS_SAVE_LIST},
    {0, 0, 0},
    {CMD_ADD_FILES, 13, IDS_ADD_FILES},
    {CMD_ADD_DIRECTORY, 17, IDS_ADD_DIRECTORY},
    {CMD_SCAN_FILES, 14, IDS_SCAN_FILES},
    {CMD_SCAN_DIRECTORY, 18, IDS_SCAN_DIRECTORY},
    {0, 0, 0},
    {CMD_PLAY, kPlayImage, IDS_PLAY},
    {CMD_STOP, 20, IDS_STOP},
    {CMD_PREVIOUS, 21, IDS_PREVIOUS},
    {CMD_NEXT, 22, IDS_NEXT},
    {0, 0, 0},
    {CMD_SAVE_FILES, 15, IDS_SAVE_FILES},
    {CMD_CONVERT_FILES, 16, IDS_CONVERT_FILES},
    {0, 0, 0},
    {CMD_MOVE_UP, 6, IDS_MOVE_UP},
    {CMD_MOVE_DOWN, 7, IDS_MOVE_DOWN},
    {0, 0, 0},
    {CMD_REMOVE, 3, IDS_REMOVE},
    {CMD_DUPLICATE, 9, IDS_DUPLICATE},
    {0, 0, 0},
    {CMD_FILE_INFO, 4, IDS_FILE_INFO},
    {CMD_FILE_TITLE, 8, IDS_FILE_TITLE},
    {0, 0, 0},
    {CMD_SELECT_ALL, 11, IDS_SELECT_ALL},
    {CMD_INVERT_SELECTION, 12, IDS_INVERT_SELECTION},
    {0, 0, 0},
    {CMD_SORT_POPUP, 10, IDS_SORT_LIST},
};
// The fixed 30 in CreatePlaylistToolbar and the header's button indices depend on this table: play
// sits at index 9 and the sort button at index 29.
static_assert(sizeof kButtons / sizeof kButtons[0] == 30);

}  // namespace

HWND CreatePlaylistToolbar(HWND parent, HINSTANCE instance) {
  HWND toolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "",
                                 WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_TOP,
                                 0, 0, 0, 0, parent, reinterpret_cast<HMENU>(IDC_PLAYLIST_TOOLBAR),
                                 instance, nullptr);
  if (toolbar == nullptr) return nullptr;
  // Must come before buttons are added so the control knows which TBBUTTON layout is passed.
  SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  TBADDBITMAP bitmap{instance, IDB_PLAYLIST_TOOLBAR};
  // The whole bitmap is added as one strip; wParam gives its picture count.
  SendMessageA(toolbar, TB_ADDBITMAP, kImageCount, reinterpret_cast<LPARAM>(&bitmap));
  TBBUTTON buttons[30] = {};
  for (int i = 0; i < 30; ++i) {
    const ButtonSpec& form = kButtons[i];
    buttons[i].iBitmap = form.image;
    buttons[i].idCommand = form.command;
    // Every button starts enabled; the enabling rules gray the selection-dependent ones once the
    // list is filled.
    buttons[i].fsState = TBSTATE_ENABLED;
    buttons[i].fsStyle = form.command == 0 ? BTNS_SEP : BTNS_BUTTON;
    // The button data is what TBBUTTONINFO exposes as lParam, so the tooltip number can be read
    // and changed later by command id.
    buttons[i].dwData = static_cast<DWORD_PTR>(form.tooltip);
  }
  SendMessageA(toolbar, TB_ADDBUTTONSA, 30, reinterpret_cast<LPARAM>(buttons));
  // Sizes the toolbar to its buttons before the first layout reads its height.
  SendMessageA(toolbar, TB_AUTOSIZE, 0, 0);
  return toolbar;
}

void ShowPlayingFace(HWND toolbar, bool playing) {
  if (toolbar == nullptr) return;
  TBBUTTONINFOA info{};
  info.cbSize = sizeof info;
  // Picture and string number change together so the tooltip always matches the face; the button
  // is found by its command id.
  info.dwMask = TBIF_IMAGE | TBIF_LPARAM;
  info.iImage = playing ? kPauseImage : kPlayImage;
  info.lParam = playing ? IDS_PAUSE : IDS_PLAY;
  SendMessageA(toolbar, TB_SETBUTTONINFOA, CMD_PLAY, reinterpret_cast<LPARAM>(&info));
}

int TooltipStringOf(HWND toolbar, int command) {
  TBBUTTONINFOA info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_LPARAM;
  // A command without a button fails the query; 0 is then returned, which Notify treats as no
  // tooltip text.
  if (SendMessageA(toolbar, TB_GETBUTTONINFOA, command, reinterpret_cast<LPARAM>(&info)) < 0) return 0;
  return static_cast<int>(info.lParam);
}

void EnableToolbarButton(HWND toolbar, int command, bool enabled) {
  SendMessageA(toolbar, TB_ENABLEBUTTON, command, MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

// The control sizes itself against its parent on TB_AUTOSIZE; its height is then read from the
// window rectangle.
int FitToolbar(HWND toolbar) {
  SendMessageA(toolbar, TB_AUTOSIZE, 0, 0);
  RECT r{};
  GetWindowRect(toolbar, &r);
  return r.bottom - r.top;
}

}  // namespace kvl::playlist_window
