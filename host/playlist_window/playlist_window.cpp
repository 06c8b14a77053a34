/*
 * Runs the playlist window in one of two forms chosen by a setting: a resizable top-level window
 * whose toolbar and list view are created in code, or a dialog whose controls come from a
 * template. Both forms route messages into Handle through WindowProc or DialogProc, with the
 * PlaylistWindow object kept in the window's user data from creation until WM_NCDESTROY, where it
 * is deleted. SetUp attaches a PlaylistListView to the playlist so list changes reach the control,
 * and openWindow lets program actions reach the single open window. Commands go to the play
 * window, the playlist or program actions, while ModalScope and NodesHeld keep the window from
 * being closed under a modal loop it started.
 */
#include "host/playlist_window/playlist_window.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <memory>
#include <string>

#include "host/commands/add_files.h"
#include "host/commands/playlist_files.h"
#include "host/commands/program_context.h"
#include "host/commands/scan_files.h"
#include "host/player/dropped_files.h"
#include "host/player/play_window.h"
#include "host/player/program_settings_io.h"
#include "host/playlist_window/enabling_rules.h"
#include "host/playlist_window/playlist_list_view.h"
#include "host/playlist_window/playlist_toolbar.h"
#include "host/playlist_window/playlist_window_resources.h"
#include "host/playlist_window/row_texts.h"
#include "host/playlist_window/window_place.h"
#include "host/plugins/reporting.h"
#include "host/ui/easy_move.h"
#include "plugins/common/dialogs.h"

namespace kvl::playlist_window {

namespace {

using app::Program;

constexpr char kCaption[] = "KVL Playlist";
constexpr int kDefaultWidth = 500;
constexpr int kDefaultHeight = 300;

// Commands the playlist window hands to the play window unchanged.
constexpr int kPlayWindowCommands[] = {1002, 1007, 1008, 1018, 1023, 1024, 1025, 1026, 1041,
                                       1042, 1043, 1100, 40001, 40002, 40003, 40016, 40017, 40018};

// The menu bar's node commands and the toolbar buttons the rules govern.
constexpr int kRuledMenuItems[] = {CMD_PLAY,      CMD_MOVE_UP,    CMD_MOVE_DOWN,
                                   CMD_DUPLICATE, CMD_FILE_INFO,  CMD_FILE_TITLE,
                                   CMD_REMOVE,    CMD_SAVE_FILES, CMD_CONVERT_FILES};
constexpr int kRuledButtons[] = {CMD_MOVE_UP,    CMD_MOVE_DOWN,     CMD_REMOVE,
                                 CMD_DUPLICATE,  CMD_FILE_INFO,     CMD_FILE_TITLE,
                                 CMD_SAVE_FILES, CMD_CONVERT_FILES, CMD_SELECT_ALL,
                                 CMD_INVERT_SELECTION, CMD_SORT_POPUP};

// A function-local static, so it exists before the first SetPopupTracker call; while it is empty
// TrackPopup uses the system popup menu.
PopupTracker& Tracker() {
  static PopupTracker tracker;
  return tracker;
}

// With TPM_RETURNCMD the chosen command comes back as the return value, 0 when the menu is
// dismissed, and ShowPopup sends it as WM_COMMAND.
int TrackPopup(HMENU popup, POINT at, HWND owner) {
  if (Tracker()) return Tracker()(popup, at, owner);
  return static_cast<int>(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_RIGHTBUTTON,
                                         at.x, at.y, 0, owner, nullptr));
}

bool IsPlayWindowCommand(int id) {
  for (int command : kPlayWindowCommands) {
    if (command == id) return true;
  }
  return false;
}

// The first call measures the size including the terminator and the resize drops it. Example:
// L"ab" measures 3 and ends as a 2-character string; a failed conversion gives an empty string.
std::string AnsiText(const wchar_t* text) {
  if (text == nullptr) return {};
  int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string ansi(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, ansi.data(), size, nullptr, nullptr);
  ansi.resize(static_cast<size_t>(size - 1));
  return ansi;
}

// The desktop area without the taskbar, against which the saved placement is read and written.
player::WorkArea DesktopWorkArea() {
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  return {work.left, work.top, work.right, work.bottom};
}

class PlaylistWindow;
PlaylistWindow* openWindow = nullptr;  // at most one exists

// Created with new in Open, bound to its window at WM_NCCREATE or WM_INITDIALOG, and deleted at
// WM_NCDESTROY.
class PlaylistWindow {
 public:
  PlaylistWindow(Program& program, bool resizable) : p_(program), resizable_(resizable) {}

  static HWND Open(Program& program);
  void Close();
  void ShowPlayState(player::PlayState state) {
    ShowPlayingFace(toolbar_, state == player::PlayState::Playing);
  }
  // Does nothing before SetUp created the list view.
  void Follow(PlaylistNode* node) {
    if (rows_) rows_->Follow(node);
  }

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  class ModalScope;
  class NodesHeld;
  bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void SetUp(HWND window);
  void Place();
  void Layout(int width, int height);
  void ApplyEnablingRules();
  bool Command(int id);
  bool Notify(NMHDR* header, LRESULT& result);
  void ListNotify(NMHDR* header, LRESULT& result);
  void Destroyed();
  bool EasyMoveMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void ShowPopup(HMENU popup, POINT screen);
  POINT TopLeftOf(HWND control) const;
  POINT SortPopupPlace() const;
  PlaylistNode* FirstSelectedNode();
  void PlayFirstSelected();
  void ClearList();
  void SaveOrConvert(bool convert);
  void ShowFileInfo();
  void EditTitle();

  Program& p_;
  // Chosen once in Open from the playlist-type setting; it selects the window form, the controls
  // the rules enable and which messages are handled.
  bool resizable_;
  HWND window_ = nullptr;
  HWND list_ = nullptr;
  HWND toolbar_ = nullptr;
  // Created in SetUp and kept until the object is deleted, after Destroyed detached it from the
  // playlist.
  std::unique_ptr<PlaylistListView> rows_;
  // Drag state for moving the dialog form by its body; used only when resizable_ is false.
  ui::EasyMove easyMove_;
  int modal_ = 0;  // work of this window that may run a modal loop is under way
};

// Marks work of the window that may run a modal loop (a question, a file
// dialog, a plug-in's file information, a popup menu, a progress window's
// questions). Other windows stay live in that loop, and the code that
// opened it runs in this object: the window must not be destroyed under it.
class PlaylistWindow::ModalScope {
 public:
  // Close refuses while modal_ is above zero, so scopes may nest freely.
  explicit ModalScope(PlaylistWindow& window) : window_(window) { ++window_.modal_; }
  ~ModalScope() { --window_.modal_; }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  PlaylistWindow& window_;
};

// A save or convert run holds the selected nodes for its whole length,
// through dialogs whose modal loops serve every window: the program marks
// the list busy (the commands that change it are refused) and the playlist
// window is disabled, as it is under the options and information sheets.
class PlaylistWindow::NodesHeld {
 public:
  // disabled_ records whether this scope disabled the window, so a window already disabled by
  // other code stays disabled afterwards.
  explicit NodesHeld(PlaylistWindow& window)
      : window_(window), disabled_(IsWindowEnabled(window.window_) != FALSE) {
    window_.p_.listBusy = true;
    if (disabled_) EnableWindow(window_.window_, FALSE);
  }
  ~NodesHeld() {
    window_.p_.listBusy = false;
    if (disabled_) EnableWindow(window_.window_, TRUE);
    // Focus goes back to the list, since disabling the window may have moved it.
    SetFocus(window_.list_);
  }
  NodesHeld(const NodesHeld&) = delete;
  NodesHeld& operator=(const NodesHeld&) = delete;

 private:
  PlaylistWindow& window_;
  bool disabled_;
};

// The object is the creation parameter: the window form stores it at WM_NCCREATE and runs SetUp at
// WM_CREATE, the dialog form does both at WM_INITDIALOG, so SetUp has finished before creation
// returns.
HWND PlaylistWindow::Open(Program& p) {
  bool resizable = p.settings.program.playlistType == player::kPlaylistWindowType;
  auto* self = new PlaylistWindow(p, resizable);
  HWND window = nullptr;
  if (resizable) {
    window = CreateWindowExA(0, kWindowClass, kCaption, WS_OVERLAPPEDWINDOW | WS_POPUP | WS_VISIBLE,
                             CW_USEDEFAULT, CW_USEDEFAULT, kDefaultWidth, kDefaultHeight,
                             p.playWindow, nullptr, p.instance, self);
  } else {
    window = CreateDialogParamA(p.instance, "PlaylistDialog", p.playWindow, &DialogProc,
                                reinterpret_cast<LPARAM>(self));
  }
  // Without a window there was no WM_NCDESTROY to free it.
  if (window == nullptr) {
    delete self;
    return nullptr;
  }
  // Place reads the saved placement and needs window_, which SetUp set during creation.
  self->Place();
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  return window;
}

// Order matters: the toolbar exists before Layout measures its height, the list control exists
// before the view wraps it, and Fill builds the rows from the playlist before AttachRows lets
// later playlist changes arrive through the view.
void PlaylistWindow::SetUp(HWND window) {
  window_ = window;
  openWindow = this;
  p_.playlistWindow = window;
  if (resizable_) {
    toolbar_ = CreatePlaylistToolbar(window, p_.instance);
    ShowPlayingFace(toolbar_, p_.engine.State() == player::PlayState::Playing);
    list_ = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_EDITLABELS |
                                LVS_SHOWSELALWAYS | LVS_ALIGNLEFT | LVS_OWNERDATA,
                            0, 0, 0, 0, window, reinterpret_cast<HMENU>(IDC_PLAYLIST), p_.instance,
                            nullptr);
    RECT client{};
    GetClientRect(window, &client);
    Layout(client.right, client.bottom);
  } else {
    list_ = GetDlgItem(window, IDC_PLAYLIST);
  }
  // The callback captures this; rows_ is owned by this object, so it cannot call into it after
  // deletion.
  rows_ = std::make_unique<PlaylistListView>(window, list_, p_.playlist, [this] { ApplyEnablingRules(); });
  rows_->Fill();
  p_.playlist.AttachRows(rows_.get());
  ApplyEnablingRules();
  // Dropped files are accepted unless the drop setting is off.
  if (p_.settings.program.dropSupport != player::kDropOff) DragAcceptFiles(window, TRUE);
}

// A saved size applies only to the resizable form; the dialog keeps its template size. Without a
// saved position the window is centred on the play window.
void PlaylistWindow::Place() {
  player::WorkArea area = DesktopWorkArea();
  WindowPlace place = ReadWindowPlace(player::IniFileLookup(p_.location.iniPath), area, resizable_);
  RECT r{};
  GetWindowRect(window_, &r);
  int width = resizable_ && place.sizeX ? *place.sizeX : r.right - r.left;
  int height = resizable_ && place.sizeY ? *place.sizeY : r.bottom - r.top;
  int x = 0;
  int y = 0;
  if (place.posX) {
    x = *place.posX;
    y = *place.posY;
  } else {
    POINT centred = common::CenteredWindowPosition(p_.playWindow, width, height);
    x = centred.x;
    y = centred.y;
  }
  SetWindowPos(window_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Skipped until both children exist, since WM_SIZE can arrive during creation. The list fills the
// client area below the toolbar, its height clamped at 0 for a very short window.
void PlaylistWindow::Layout(int width, int height) {
  if (toolbar_ == nullptr || list_ == nullptr) return;
  int top = FitToolbar(toolbar_);
  MoveWindow(list_, 0, top, width, std::max(0, height - top), TRUE);
}

// Refused while a title is edited, while a modal loop this window opened is running, or while the
// list is held busy; the window then stays open. Focus moves to the play window before
// destruction.
void PlaylistWindow::Close() {
  if (p_.editingTitle || modal_ > 0 || p_.listBusy) return;
  if (p_.playWindow != nullptr) SetFocus(p_.playWindow);
  DestroyWindow(window_);
}

void PlaylistWindow::Destroyed() {
  // The normal placement: a minimised or maximised window is kept as the
  // frame it is restored to.
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (GetWindowPlacement(window_, &placement)) {
    const RECT& r = placement.rcNormalPosition;
    player::WriteIniEntries(p_.location.iniPath, WindowPlaceEntries({r.left, r.top, r.right, r.bottom},
                                                                    DesktopWorkArea(), resizable_));
  }
  // Detached only if the playlist still points at this view, so no further rows are reported to a
  // destroyed control.
  if (p_.playlist.Rows() == rows_.get()) p_.playlist.AttachRows(nullptr);
  // The object lives on until WM_NCDESTROY, so the remembered node, handles and shared program
  // state are cleared here.
  if (rows_) rows_->ForgetRemembered();
  p_.playlistWindow = nullptr;
  p_.editingTitle = false;
  list_ = toolbar_ = nullptr;
  if (openWindow == this) openWindow = nullptr;
}

// Skipped while a title is edited. The dialog form enables its buttons by command id; the window
// form grays menu items, whole submenus and toolbar buttons, then redraws the menu bar so the
// changes show.
void PlaylistWindow::ApplyEnablingRules() {
  if (p_.editingTitle || !rows_) return;
  size_t n = rows_->SelectedCount();
  if (!resizable_) {
    for (int command : kOneRowCommands) EnableWindow(GetDlgItem(window_, command), EnabledFor(command, n));
    for (int command : kAnyRowCommands) {
      HWND button = GetDlgItem(window_, command);
      if (button != nullptr) EnableWindow(button, EnabledFor(command, n));
    }
    return;
  }
  HMENU bar = GetMenu(window_);
  auto state = [](bool on) { return on ? MF_ENABLED : MF_GRAYED; };
  for (int command : kRuledMenuItems) {
    EnableMenuItem(bar, command, MF_BYCOMMAND | state(EnabledFor(command, n)));
  }
  // The Select and Sort submenus are grayed as a whole, by position, when nothing is selected.
  EnableMenuItem(bar, BAR_SELECT, MF_BYPOSITION | state(n >= 1));
  EnableMenuItem(bar, BAR_SORT, MF_BYPOSITION | state(n >= 1));
  for (int command : kRuledButtons) EnableToolbarButton(toolbar_, command, EnabledFor(command, n));
  DrawMenuBar(window_);
}

// Null when nothing is selected, since NodeOfRow(-1) gives null.
PlaylistNode* PlaylistWindow::FirstSelectedNode() { return rows_->NodeOfRow(rows_->FirstSelected()); }

void PlaylistWindow::PlayFirstSelected() {
  if (PlaylistNode* node = FirstSelectedNode()) p_.engine.Play(node);
}

// The list is cleared after a No, or after a Yes whose save succeeded: a
// cancelled or failed save keeps it, as leaving the program does.
void PlaylistWindow::ClearList() {
  int answer = p_.playlist.AskSaveChanges(window_);
  if (answer == playlist::kSaveCancel) return;
  // A Yes with no save action available clears without saving.
  if (answer == playlist::kSaveYes && p_.actions.savePlaylist && !p_.actions.savePlaylist(window_)) return;
  p_.playlist.ClearPlaylist();
}

// Works on the nodes selected when the run starts; NodesHeld keeps the list unchanged while the
// action's dialogs run, and the whole list is repainted afterwards.
void PlaylistWindow::SaveOrConvert(bool convert) {
  std::vector<PlaylistNode*> nodes = rows_->SelectedNodes();
  if (nodes.empty()) return;
  const auto& action = convert ? p_.actions.convertNodes : p_.actions.saveNodes;
  if (!action) {
    host::ShowWarning(convert ? "Converting files is not available in this build."
                              : "Saving files is not available in this build.");
    return;
  }
  {
    NodesHeld held(*this);
    action(window_, nodes);
  }
  InvalidateRect(list_, nullptr, FALSE);
}

// Shown only when the node's plug-in provides an information box.
void PlaylistWindow::ShowFileInfo() {
  PlaylistNode* node = FirstSelectedNode();
  if (node != nullptr && node->AudioPlugin != nullptr && node->AudioPlugin->InfoBox != nullptr) {
    node->AudioPlugin->InfoBox(node, window_);
  }
}

// The list gets focus before the label edit starts; LVN_BEGINLABELEDIT then marks editingTitle.
void PlaylistWindow::EditTitle() {
  long row = rows_->FirstSelected();
  if (row < 0) return;
  SetFocus(list_);
  SendMessageA(list_, LVM_EDITLABELA, row, 0);
}

POINT PlaylistWindow::TopLeftOf(HWND control) const {
  RECT r{};
  GetWindowRect(control, &r);
  return {r.left, r.top};
}

// The screen position of the sort control's top-left corner: the dialog's button, or toolbar item
// kSortButtonIndex converted from toolbar client coordinates.
POINT PlaylistWindow::SortPopupPlace() const {
  if (!resizable_) return TopLeftOf(GetDlgItem(window_, CMD_SORT_POPUP));
  RECT r{};
  SendMessageA(toolbar_, TB_GETITEMRECT, kSortButtonIndex, reinterpret_cast<LPARAM>(&r));
  POINT at{r.left, r.top};
  ClientToScreen(toolbar_, &at);
  return at;
}

// The scope covers only the menu's own loop; the chosen command is sent afterwards and goes
// through Command, which takes its own scope.
void PlaylistWindow::ShowPopup(HMENU popup, POINT screen) {
  int command = 0;
  {
    ModalScope modal(*this);
    command = TrackPopup(popup, screen, window_);
  }
  if (command != 0) SendMessageA(window_, WM_COMMAND, command, 0);
}

// Returns true when the command was handled. Play-window commands pass even while the list is
// busy; every other command is swallowed then, so the held nodes stay unchanged.
bool PlaylistWindow::Command(int id) {
  if (IsPlayWindowCommand(id)) {
    PostMessageA(p_.playWindow, WM_COMMAND, id, 0);
    return true;
  }
  if (p_.listBusy) return true;
  // In the dialog form IDOK closes the window; in the window form it reaches the switch below.
  if (id == CMD_PLAYLIST || (id == IDOK && !resizable_)) {
    Close();
    return true;
  }
  // Any command past this point may open a modal loop, so the window cannot be closed until it
  // returns.
  ModalScope modal(*this);
  // Sort commands form one contiguous id range ending at CMD_RANDOMIZE_LIST.
  if (id >= CMD_SORT_FIRST && id <= CMD_RANDOMIZE_LIST) {
    p_.playlist.SortPlaylist(id);
    return true;
  }
  switch (id) {
    case IDOK: return false;  // the resizable style's Enter
    case CMD_PLAY:
      // In the window form play pauses or resumes while playing, matching its toggled face; the
      // dialog form always plays the first selected node.
      if (resizable_ && p_.engine.Playing()) {
        p_.engine.TogglePause();
      } else {
        PlayFirstSelected();
      }
      return true;
    case CMD_LOAD_LIST:
      if (p_.actions.loadLists) p_.actions.loadLists(window_);
      return true;
    case CMD_SAVE_LIST:
      // Saving an empty list is not offered.
      if (!p_.playlist.Empty() && p_.actions.saveListAs) p_.actions.saveListAs(window_);
      return true;
    case CMD_ADD_FILES:
      if (p_.actions.addFiles) p_.actions.addFiles(window_);
      return true;
    case CMD_ADD_DIRECTORY:
      if (p_.actions.addDirectory) p_.actions.addDirectory(window_);
      return true;
    case CMD_SCAN_FILES:
      if (p_.actions.scanFiles) p_.actions.scanFiles(window_);
      return true;
    case CMD_SCAN_DIRECTORY:
      if (p_.actions.scanDirectory) p_.actions.scanDirectory(window_);
      return true;
    case CMD_REMOVE: p_.playlist.RemoveSelected(); return true;
    case CMD_MOVE_UP:
    case CMD_MOVE_DOWN:
    case CMD_DUPLICATE: {
      // These act on the first selected row only; the rules enable them with exactly one row
      // selected.
      long row = rows_->FirstSelected();
      if (row < 0) return true;
      if (id == CMD_MOVE_UP) p_.playlist.MoveUp(static_cast<size_t>(row));
      if (id == CMD_MOVE_DOWN) p_.playlist.MoveDown(static_cast<size_t>(row));
      if (id == CMD_DUPLICATE) p_.playlist.DuplicateAt(static_cast<size_t>(row));
      return true;
    }
    case CMD_CLEAR_LIST: ClearList(); return true;
    case CMD_FILE_TITLE: EditTitle(); return true;
    case CMD_SAVE_FILES: SaveOrConvert(false); return true;
    case CMD_CONVERT_FILES: SaveOrConvert(true); return true;
    case CMD_FILE_INFO: ShowFileInfo(); return true;
    case CMD_SELECT_ALL: rows_->SelectAll(); return true;
    case CMD_INVERT_SELECTION: rows_->InvertSelection(); return true;
    case CMD_SELECT_POPUP:
      // The window form reaches this submenu through its menu bar, so the command is left
      // unhandled.
      if (resizable_) return false;
      ShowPopup(GetSubMenu(p_.menu, POPUP_SELECT), TopLeftOf(GetDlgItem(window_, CMD_SELECT_POPUP)));
      return true;
    case CMD_SORT_POPUP:
      ShowPopup(GetSubMenu(GetSubMenu(p_.menu, POPUP_PLAYLIST_NODE), POPUP_NODE_SORT), SortPopupPlace());
      return true;
    default:
      return false;
  }
}

void PlaylistWindow::ListNotify(NMHDR* header, LRESULT& result) {
  switch (header->code) {
    case LVN_GETDISPINFOA:
      rows_->FillCell(*reinterpret_cast<NMLVDISPINFOA*>(header));
      break;
    case LVN_ODFINDITEMA: {
      const auto* find = reinterpret_cast<NMLVFINDITEMA*>(header);
      // An owner-data list asks its owner to find rows; the found row, or -1, is the
      // notification's result.
      result = rows_->FindRow(find->lvfi.flags, find->lvfi.psz, find->lvfi.lParam, find->iStart);
      break;
    }
    case LVN_ODFINDITEMW: {
      const auto* find = reinterpret_cast<NMLVFINDITEMW*>(header);
      // A Unicode request is converted to ANSI and served by the same search.
      std::string text = AnsiText(find->lvfi.psz);
      result = rows_->FindRow(find->lvfi.flags, text.c_str(), find->lvfi.lParam, find->iStart);
      break;
    }
    case LVN_ITEMCHANGED:
    case LVN_ODSTATECHANGED:
    case LVN_KEYDOWN:
      // Notifications caused by the window's own selection changes are skipped; SelectionChange
      // applies the rules once instead.
      if (!rows_->ChangingSelection()) ApplyEnablingRules();
      break;
    case LVN_COLUMNCLICK: {
      int column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
      if (column >= 0 && column < kColumnCount) {
        // Posted, so the sort runs through Command after this notification has returned.
        PostMessageA(window_, WM_COMMAND, kColumns[column].sortCommand, 0);
      }
      break;
    }
    case LVN_BEGINLABELEDITA:
      // editingTitle blocks Close and rule updates while the edit box is open; FALSE lets the edit
      // begin.
      p_.editingTitle = true;
      result = FALSE;
      break;
    case LVN_ENDLABELEDITA: {
      p_.editingTitle = false;
      const LVITEMA& item = reinterpret_cast<NMLVDISPINFOA*>(header)->item;
      if (item.pszText != nullptr && item.iItem >= 0) {
        // pszText is null when the edit was cancelled, so nothing is renamed.
        p_.playlist.RenameNode(static_cast<size_t>(item.iItem), item.pszText);
      }
      result = FALSE;
      break;
    }
    case NM_CLICK:
    case NM_DBLCLK:
    case NM_RCLICK:
    case NM_RDBLCLK: {
      POINT at = reinterpret_cast<NMITEMACTIVATE*>(header)->ptAction;
      // The click rule runs first, so a double click plays and a right click acts on the row under
      // the pointer.
      rows_->SelectRowAt(at);
      if (header->code == NM_DBLCLK) {
        ModalScope modal(*this);  // a message about the item
        PlayFirstSelected();
      }
      if (header->code == NM_RCLICK || header->code == NM_RDBLCLK) {
        // ptAction is in list client coordinates; the popup needs screen coordinates.
        ClientToScreen(list_, &at);
        ShowPopup(GetSubMenu(p_.menu, POPUP_PLAYLIST_NODE), at);
      }
      break;
    }
    default:
      break;
  }
}

// Tooltip requests get the string number the button carries; with hinst set, the tooltip loads the
// text from the resource itself.
bool PlaylistWindow::Notify(NMHDR* header, LRESULT& result) {
  if (rows_ && header->hwndFrom == list_) {
    ListNotify(header, result);
    return true;
  }
  if (header->code == TTN_GETDISPINFOA && toolbar_ != nullptr) {
    int text = TooltipStringOf(toolbar_, static_cast<int>(header->idFrom));
    // A button without a string number is left to default handling.
    if (text == 0) return false;
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
    info->hinst = p_.instance;
    info->lpszText = MAKEINTRESOURCEA(text);
    return true;
  }
  return false;
}

// Lets the dialog form be dragged by its body or frame when the setting is on. A press Begin did
// not take reaches default handling, and move and release messages are always passed on after
// tracking.
bool PlaylistWindow::EasyMoveMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  bool on = p_.settings.program.easyMove;
  switch (message) {
    case WM_NCLBUTTONDOWN:
      // Non-client presses whose hit-test code KeepsOwnMeaning accepts keep their normal
      // behaviour.
      if (ui::EasyMove::KeepsOwnMeaning(wParam)) return false;
      return easyMove_.Begin(window_, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, on);
    case WM_LBUTTONDOWN: {
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // Client presses are converted to screen coordinates so both kinds of press reach Begin in
      // the same space.
      ClientToScreen(window_, &at);
      return easyMove_.Begin(window_, at, on);
    }
    case WM_MOUSEMOVE:
      easyMove_.Follow(window_);
      return false;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
      easyMove_.End();
      return false;
    default:
      (void)result;
      return false;
  }
}

// Returns true when the message was handled and result holds its answer; false lets the caller
// fall back to default processing.
bool PlaylistWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (!resizable_ && EasyMoveMessage(message, wParam, lParam, result)) return true;
  switch (message) {
    case WM_COMMAND:
      return Command(LOWORD(wParam));
    case WM_NOTIFY:
      return Notify(reinterpret_cast<NMHDR*>(lParam), result);
    case WM_NOTIFYFORMAT:
      // Child controls are told to send ANSI notifications, which ListNotify and Notify read.
      result = NFR_ANSI;
      return true;
    case kSyncRowsMessage:
      if (rows_) rows_->SyncCount();
      return true;
    case WM_CLOSE:
      Close();
      return true;
    case WM_SIZE:
      if (!resizable_) return false;
      Layout(LOWORD(lParam), HIWORD(lParam));
      // After a resize the current node is followed again, so a lone selection stays on it and in
      // view.
      if (rows_) rows_->Follow(p_.playlist.Current());
      return true;
    case WM_RBUTTONDOWN:
    case WM_NCRBUTTONDOWN: {
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // Non-client presses already come in screen coordinates.
      if (message == WM_RBUTTONDOWN) ClientToScreen(window_, &at);
      HMENU popup = GetSubMenu(p_.menu, POPUP_MAIN);
      player::CheckMainMenu(p_, popup);
      ShowPopup(popup, at);
      return true;
    }
    case WM_CONTEXTMENU:
      return true;  // the main popup was shown on the button press
    case WM_DROPFILES: {
      ModalScope modal(*this);
      player::HandleDrop(p_, window_, reinterpret_cast<HDROP>(wParam));
      return true;
    }
    case WM_DESTROY:
      Destroyed();
      // False lets default processing still run after the placement was saved.
      return false;
    default:
      return false;
  }
}

// WM_NCCREATE is the first message carrying the creation parameter, so the object is stored there
// and earlier messages go to default handling. Exceptions are reported instead of crossing back
// into the system, and the message then gets 0.
LRESULT CALLBACK PlaylistWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) try {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<PlaylistWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_CREATE) {
    self->SetUp(window);
    return 0;
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    // WM_NCDESTROY is the last message, so the object is deleted here, after Destroyed ran at
    // WM_DESTROY.
    delete self;
    return DefWindowProcA(window, message, wParam, lParam);
  }
  LRESULT result = 0;
  if (self->Handle(message, wParam, lParam, result)) return result;
  return DefWindowProcA(window, message, wParam, lParam);
} catch (...) {
  kvl::host::ReportCurrentException();
  return 0;
}

// A dialog procedure returns TRUE for handled messages with the answer in DWLP_MSGRESULT, and
// FALSE to leave a message to the dialog manager.
INT_PTR CALLBACK PlaylistWindow::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) try {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<PlaylistWindow*>(lParam);
    SetWindowLongPtrA(window, DWLP_USER, lParam);
    self->SetUp(window);
    // TRUE lets the dialog manager set the initial focus.
    return TRUE;
  }
  auto* self = reinterpret_cast<PlaylistWindow*>(GetWindowLongPtrA(window, DWLP_USER));
  if (self == nullptr) return FALSE;
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, DWLP_USER, 0);
    delete self;
    return FALSE;
  }
  LRESULT result = 0;
  if (!self->Handle(message, wParam, lParam, result)) return FALSE;
  SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
  return TRUE;
} catch (...) {
  kvl::host::ReportCurrentException();
  return TRUE;
}

}  // namespace

// Tries the extended registration first, then the plain one; a class already registered counts as
// success, so installing twice does not fail.
bool RegisterPlaylistClass(HINSTANCE instance) {
  WNDCLASSEXA extended{};
  extended.cbSize = sizeof extended;
  extended.style = CS_HREDRAW | CS_VREDRAW;
  extended.lpfnWndProc = &PlaylistWindow::WindowProc;
  extended.hInstance = instance;
  extended.hIcon = LoadIconA(instance, "PlaylistIcon");
  extended.hIconSm = extended.hIcon;
  extended.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  extended.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  extended.lpszMenuName = MAKEINTRESOURCEA(IDM_PLAYLIST_BAR);
  extended.lpszClassName = kWindowClass;
  if (RegisterClassExA(&extended) != 0) return true;
  WNDCLASSA plain{};
  plain.style = extended.style;
  plain.lpfnWndProc = extended.lpfnWndProc;
  plain.hInstance = instance;
  plain.hIcon = extended.hIcon;
  plain.hCursor = extended.hCursor;
  plain.hbrBackground = extended.hbrBackground;
  plain.lpszMenuName = extended.lpszMenuName;
  plain.lpszClassName = kWindowClass;
  return RegisterClassA(&plain) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Closing may be refused by Close, leaving the window open.
void TogglePlaylistWindow(Program& program) {
  if (openWindow != nullptr) {
    openWindow->Close();
    return;
  }
  PlaylistWindow::Open(program);
}

// The actions capture the program's address, so the program must outlive them; the play-state and
// follow actions do nothing while no playlist window is open.
void InstallPlaylistWindow(Program& program) {
  RegisterPlaylistClass(program.instance);
  app::ProgramActions& a = program.actions;
  Program* p = &program;
  a.togglePlaylistWindow = [p] { TogglePlaylistWindow(*p); };
  a.addDirectory = [p](HWND owner) { commands::AddDirectoryCommand(commands::ProgramContext(*p), owner); };
  a.scanDirectory = [p](HWND owner) { commands::ScanDirectoryCommand(commands::ProgramContext(*p), owner); };
  a.saveListAs = [p](HWND owner) { commands::SavePlaylistDialog(commands::ProgramContext(*p), owner); };
  a.playStateChanged = [](player::PlayState state) {
    if (openWindow != nullptr) openWindow->ShowPlayState(state);
  };
  a.followCurrent = [](PlaylistNode* node) {
    if (openWindow != nullptr) openWindow->Follow(node);
  };
}

// An empty tracker restores the system popup menu.
void SetPopupTracker(PopupTracker tracker) { Tracker() = std::move(tracker); }

}  // namespace kvl::playlist_window
