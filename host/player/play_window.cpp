/*
 * Runs the player's main dialog: a toolbar, a seek slider with time marks, a four-part status bar,
 * and menu commands that drive the playback engine and the playlist through the Program it shares
 * with the rest of the player. CreatePlayWindow allocates a PlayWindow and passes it to
 * DialogProc. DialogProc binds it to the dialog on WM_INITDIALOG, routes later messages to Handle,
 * and deletes it on WM_NCDESTROY. The engine calls back through the PlayerView methods to repaint
 * the play state, the time and the current row. StartUp and ShutDown bracket the window's life:
 * they read and write window settings and hand the window to the lifetime callbacks.
 */
#include "host/player/play_window.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <cstdio>

#include "host/player/display_texts.h"
#include "host/player/dropped_files.h"
#include "host/player/kvl_resources.h"
#include "host/player/player_messages.h"
#include "host/player/slider_scale.h"
#include "host/player/window_picture.h"
#include "host/plugins/reporting.h"
#include "host/plugins/text_fields.h"
#include "host/ui/easy_move.h"
#include "plugins/common/dialogs.h"

namespace kvl::player {

namespace {

using app::Program;

constexpr int kBlinkMs = 700;
// Added to the measured time text in SetUpStatusBar, so that the time part is wide enough.
constexpr int kStatusTextIndent = 3;  // pixels the status bar leaves before a part's text

void Warn(HWND, const char* text) { host::ShowWarning(text); }

// The play window's commands that add to the list or run a long operation
// of their own; refused while a save or convert run holds nodes of the list.
bool ChangesTheList(int id) {
  return id == CMD_ADD_FILES || id == CMD_SCAN_FILES || id == CMD_LOAD_LIST || id == CMD_EXIT;
}

// The test build's description of the playlist at idle: node count, nodes
// bound to both plug-ins, the current node's index and title, the
// playlist's file and the play window's title field.
void WriteIdleReport(const std::string& path, const playlist::Playlist& list, HWND window) {
  // A file that cannot be opened gives no report and no error.
  FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr) return;
  // Counts the nodes that have both an audio and a resource plug-in.
  unsigned long bound = 0;
  for (PlaylistNode* n = list.Head(); n != nullptr; n = n->Next) {
    if (n->AudioPlugin != nullptr && n->ResourcePlugin != nullptr) ++bound;
  }
  char title[300] = {};
  GetDlgItemTextA(window, IDC_TITLE, title, sizeof title);
  PlaylistNode* current = list.Current();
  std::fprintf(out, "Nodes: %lu\nBound: %lu\nCurrent: %ld\nCurrentTitle: %s\nFile: %s\nTitleField: %s\n",
               static_cast<unsigned long>(list.Count()), bound, list.IndexOf(current),
               current != nullptr ? current->AudioTitle : "", list.FileName().c_str(), title);
  std::fclose(out);
}

// The playlist as the engine sees it.
class PlaylistAccess : public PlayerPlaylist {
 public:
  // Holds a reference only, so the playlist must outlive this object; the play window's own
  // playlist does.
  explicit PlaylistAccess(playlist::Playlist& list) : list_(list) {}
  PlaylistNode* Current() const override { return list_.Current(); }
  void SetCurrent(PlaylistNode* node) override { list_.SetCurrent(node); }
  PlaylistNode* NodeAt(uint32_t index) const override { return list_.NodeAt(index); }
  uint32_t Count() const override { return list_.Count(); }
  int IndexOf(const PlaylistNode* node) const override {
    // Narrows the playlist's index to the int the engine interface uses.
    return static_cast<int>(list_.IndexOf(node));
  }

 private:
  playlist::Playlist& list_;
};

// Owned by its dialog: DialogProc deletes it on WM_NCDESTROY. Program state is reached through p_,
// and nothing here is copied out of it.
class PlayWindow : public PlayerView {
 public:
  PlayWindow(Program& program, PlayWindowLifetime lifetime)
      : p_(program), lifetime_(std::move(lifetime)), access_(program.playlist) {}

  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // PlayerView
  int SliderPosition() const override {
    return static_cast<int>(SendMessageA(slider_, TBM_GETPOS, 0, 0));
  }
  void SetSliderPosition(int pos) override { SendMessageA(slider_, TBM_SETPOS, TRUE, pos); }
  void ShowPlayState(PlayState state) override;
  void RefreshTime() override;
  void Refresh() override;
  void ShowCurrentRow(PlaylistNode* node) override {
    if (p_.actions.followCurrent) p_.actions.followCurrent(node);
  }

 private:
  INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void StartUp();
  void ShutDown();
  void SetStatus(int part, const std::string& text);
  void SetUpToolbar();
  void SetUpStatusBar();
  void SetUpSystemMenu();
  void SetMarks(int32_t total, bool seekable);
  void Command(int id);
  void CheckMenu(HMENU menu);
  void ShowMainPopup(POINT screen);
  void RequestClose();
  void ApplyTopmost();
  static LRESULT CALLBACK SliderProc(HWND slider, UINT message, WPARAM wParam, LPARAM lParam);

  Program& p_;
  // Callbacks that StartUp and ShutDown call, if they are set.
  PlayWindowLifetime lifetime_;
  // Handed to the startUp callback so it can read and move the playlist's current node.
  PlaylistAccess access_;
  HWND window_ = nullptr;
  HWND slider_ = nullptr;
  HWND status_ = nullptr;
  HWND toolbar_ = nullptr;
  // The slider's own window procedure, kept so SliderProc can pass every message on to it.
  WNDPROC sliderBase_ = nullptr;
  ui::EasyMove easyMove_;
  // Tick count of the last blink toggle, compared with kBlinkMs while paused.
  DWORD lastBlink_ = 0;
  // False until SetMarks first runs, so the first call always sets the marks even if total and
  // seekable match the zero defaults.
  bool marksShown_ = false;
  int32_t shownTotal_ = 0;
  bool shownSeekable_ = false;
  // Whether the time part currently shows a time rather than the blank half of a blink.
  bool timeShown_ = true;
};

void PlayWindow::SetStatus(int part, const std::string& text) {
  SendMessageA(status_, SB_SETTEXTA, part, reinterpret_cast<LPARAM>(text.c_str()));
}

void PlayWindow::ShowPlayState(PlayState state) {
  bool playing = state == PlayState::Playing;
  // Only the image is changed. Image 1 is given to no toolbar button, and it replaces image 0 on
  // the play button while playing.
  TBBUTTONINFOA info{sizeof info, TBIF_IMAGE};
  info.iImage = playing ? 1 : 0;
  SendMessageA(toolbar_, TB_SETBUTTONINFOA, CMD_PLAY, reinterpret_cast<LPARAM>(&info));
  if (p_.actions.playStateChanged) p_.actions.playStateChanged(state);
}

void PlayWindow::RefreshTime() {
  PlaylistNode* node = p_.playlist.Current();
  // With no current node the total is kUnknownTime, so the time is taken from the engine rather
  // than from the slider.
  int32_t total = node != nullptr ? node->Time : kUnknownTime;
  // A node of unknown time has no slider scale: it shows the time played.
  int32_t played = p_.engine.Playing() ? p_.engine.CurrentPosition() : 0;
  // The fourth argument is true when the remaining time is wanted, because the setting stores the
  // opposite choice.
  int32_t t = DisplayedTime(SliderPosition(), node != nullptr, total, !p_.settings.program.timeElapsed, played);
  // While paused the time part alternates between blank and the time. A toggle is allowed only
  // after kBlinkMs has passed, so with PM_PAUSED_TICK arriving often it changes at about 0, 700
  // and 1400 ms. The DWORD subtraction stays correct when GetTickCount wraps.
  if (p_.engine.Paused()) {
    DWORD now = GetTickCount();
    if (now - lastBlink_ < kBlinkMs) return;
    lastBlink_ = now;
    if (timeShown_) {
      SetStatus(1, "");
      timeShown_ = false;
      return;
    }
  }
  // t is in milliseconds, so for example 83000 becomes 83 seconds before formatting.
  SetStatus(1, LongTime(static_cast<uint32_t>(t) / 1000));
  timeShown_ = true;
}

void PlayWindow::SetMarks(int32_t total, bool seekable) {
  // Appending thousands of nodes refreshes the display for each one; marks
  // that would not change are not set again.
  if (marksShown_ && shownTotal_ == total && shownSeekable_ == seekable) return;
  marksShown_ = true;
  shownTotal_ = total;
  shownSeekable_ = seekable;
  // The style is read before the marks change, and only the two tick and thumb flags are added or
  // removed.
  LONG style = GetWindowLongA(slider_, GWL_STYLE);
  std::array<std::string, 8> marks = MarkTexts(total);
  for (int i = 0; i < 8; ++i) SetDlgItemTextA(window_, IDC_MARK_FIRST + i, marks[i].c_str());
  SendMessageA(slider_, TBM_CLEARTICS, TRUE, 0);
  // With an unknown length there is no scale to show: ticks and the thumb are hidden and the
  // slider cannot be used.
  if (total == kUnknownTime) {
    style = (style | TBS_NOTICKS | TBS_NOTHUMB);
    SetWindowLongA(slider_, GWL_STYLE, style);
    EnableWindow(slider_, FALSE);
  } else {
    style = (style & ~(TBS_NOTICKS | TBS_NOTHUMB));
    SetWindowLongA(slider_, GWL_STYLE, style);
    for (int tick : TickPositions()) SendMessageA(slider_, TBM_SETTIC, 0, tick);
    // A known length with no SeekTime in the plug-in keeps its ticks but leaves the slider
    // disabled.
    EnableWindow(slider_, seekable);
  }
  // Style changes through SetWindowLong are not repainted on their own, so the whole slider is
  // invalidated.
  InvalidateRect(slider_, nullptr, TRUE);
}

void PlayWindow::Refresh() {
  PlaylistNode* node = p_.playlist.Current();
  // With nothing current, the display returns to its idle look. SetMarks here disables the slider.
  if (node == nullptr) {
    SetSliderPosition(0);
    RefreshTime();
    SetMarks(kUnknownTime, false);
    SetDlgItemTextA(window_, IDC_TITLE, kIdleTitle);
    SetStatus(0, "Idle");
    SetStatus(2, "");
    SetStatus(3, "");
    return;
  }
  // The node's time must be known before the title is built, because TitleText includes it.
  // NodeTimeChanged then lets the playlist react to a time that may have just been found.
  p_.playlist.EnsureTime(node);
  SetDlgItemTextA(window_, IDC_TITLE, TitleText(node->AudioTitle, node->Time).c_str());
  p_.playlist.NodeTimeChanged(node);
  const char* state = !p_.engine.Playing() ? "Idle" : p_.engine.Paused() ? "Paused" : "Playing";
  // The playlist index is zero-based and is shown from one, so the first node reads as 1 of Count.
  SetStatus(0, PlayStateText(true, state, static_cast<uint32_t>(p_.playlist.IndexOf(node) + 1),
                             p_.playlist.Count()));
  SetStatus(2, std::string(node->AudioType) + " Audio File");
  SetStatus(3, std::string(node->ResourceType) + " Resource File");
  SetMarks(node->Time, node->AudioPlugin != nullptr && node->AudioPlugin->SeekTime != nullptr);
  // Paints at once rather than waiting for the message loop, for callers that go on with long
  // work.
  UpdateWindow(window_);
}

void PlayWindow::SetUpToolbar() {
  HWND holder = GetDlgItem(window_, IDC_TOOLBAR_HOLDER);
  // Created as a child of the placeholder control and sized to it later. TB_SETPARENT makes the
  // dialog receive its WM_COMMAND and tooltip notifications.
  toolbar_ = CreateWindowExA(0, TOOLBARCLASSNAMEA, "",
                             WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS |
                                 CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN,
                             0, 0, 0, 0, holder, reinterpret_cast<HMENU>(IDC_TOOLBAR),
                             p_.instance, nullptr);
  SendMessageA(toolbar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageA(toolbar_, TB_SETPARENT, reinterpret_cast<WPARAM>(window_), 0);
  // The pictures are 16 x 16; the toolbar's own default of 16 x 15 would cut
  // their last row.
  SendMessageA(toolbar_, TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 16));
  TBADDBITMAP bitmap{p_.instance, IDB_TOOLBAR};
  // Adds the strip as nine 16-pixel images, indexes 0 to 8.
  SendMessageA(toolbar_, TB_ADDBITMAP, 9, reinterpret_cast<LPARAM>(&bitmap));
  // The entry with image -1 becomes a separator with command 0.
  const struct { int image, command; } buttons[] = {
      {0, CMD_PLAY}, {2, CMD_STOP},      {3, CMD_PREVIOUS}, {4, CMD_NEXT}, {-1, 0},
      {5, CMD_PLAYLIST}, {6, CMD_EQUALIZER}, {7, CMD_OPTIONS}, {8, CMD_INFO}};
  // TB_ADDBUTTONSA below takes its count of 9 from this array.
  TBBUTTON tb[9] = {};
  for (int i = 0; i < 9; ++i) {
    tb[i].iBitmap = buttons[i].image < 0 ? 0 : buttons[i].image;
    tb[i].idCommand = buttons[i].command;
    tb[i].fsState = TBSTATE_ENABLED;
    tb[i].fsStyle = buttons[i].image < 0 ? BTNS_SEP : BTNS_BUTTON;
  }
  SendMessageA(toolbar_, TB_ADDBUTTONSA, 9, reinterpret_cast<LPARAM>(tb));
  RECT r;
  GetClientRect(holder, &r);
  MoveWindow(toolbar_, 0, 0, r.right, r.bottom, TRUE);
}

void PlayWindow::SetUpStatusBar() {
  // The dialog's font is selected so the widths match the text the status bar draws.
  HDC dc = GetDC(status_);
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(window_, WM_GETFONT, 0, 0));
  HGDIOBJ old = SelectObject(dc, font);
  auto width = [&](const char* text, int n) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text, n, &size);
    return static_cast<int>(size.cx);
  };
  RECT client;
  GetClientRect(window_, &client);
  // Each entry is the right edge of a part. The last part runs to the dialog's client width.
  int parts[4];
  parts[0] = width("Playing: 0000/00000", 19) - 25;
  // The time part holds its whole text only with room for the status bar's
  // frame: the gap before the part, the part's edge on both sides and the
  // indent before its text; without it the last digit is cut.
  int borders[3] = {};  // horizontal border, vertical border, gap between parts
  SendMessageA(status_, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
  int frame = 2 * borders[0] + borders[2] + 2 * GetSystemMetrics(SM_CXEDGE) + kStatusTextIndent;
  // The time part is sized for an eight-character hours, minutes and seconds text.
  parts[1] = parts[0] + width("00:00:00", 8) + frame;
  parts[2] = parts[1] + width("XXXXXXX Audio File", 15);
  parts[3] = client.right;
  SelectObject(dc, old);
  ReleaseDC(status_, dc);
  SendMessageA(status_, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(parts));
}

void PlayWindow::SetUpSystemMenu() {
  // FALSE gets the window's own copy of the system menu, which can then be changed.
  HMENU system = GetSystemMenu(window_, FALSE);
  if (system == nullptr || p_.menu == nullptr) return;
  // The popup is shared, not copied: the same handle stays in p_.menu, so ShutDown takes it out
  // again before the window is destroyed.
  InsertMenuA(system, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(GetSubMenu(p_.menu, 0)),
              "Kavrel");
  InsertMenuA(system, 1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
}

void PlayWindow::CheckMenu(HMENU menu) { CheckMainMenu(p_, menu); }

void PlayWindow::ShowMainPopup(POINT screen) {
  HMENU popup = GetSubMenu(p_.menu, 0);
  // Check marks are brought up to date from the settings each time the menu opens.
  CheckMenu(popup);
  TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, window_, nullptr);
}

void PlayWindow::ApplyTopmost() {
  // The playlist window follows the play window, so both stay on top together or neither does.
  HWND after = p_.window.alwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST;
  UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  SetWindowPos(window_, after, 0, 0, 0, 0, flags);
  if (p_.playlistWindow != nullptr) SetWindowPos(p_.playlistWindow, after, 0, 0, 0, 0, flags);
}

void PlayWindow::Command(int id) {
  // While a save or convert run holds the list, the commands ChangesTheList names do nothing. All
  // other commands still run.
  if (p_.listBusy && ChangesTheList(id)) return;
  ProgramSettings& s = p_.settings.program;
  PlaybackSettings& playback = s.playback;
  switch (id) {
    case CMD_PLAY:
      // A single play button both pauses and resumes. It starts the current node only when nothing
      // is playing.
      if (p_.engine.Playing()) {
        p_.engine.TogglePause();
      } else {
        p_.engine.Play(p_.playlist.Current());
      }
      break;
    case CMD_STOP: p_.engine.Stop(); break;
    case CMD_PREVIOUS: p_.engine.Previous(); break;
    case CMD_NEXT: p_.engine.Next(); break;
    case CMD_SHUFFLE: playback.shuffle = !playback.shuffle; break;
    case CMD_REPEAT_OFF:
    case CMD_REPEAT_ONE:
    // The repeat mode is stored as the command id itself. CheckMainMenu relies on this when it
    // passes it straight to CheckMenuRadioItem.
    case CMD_REPEAT_ALL: playback.repeat = id; break;
    case CMD_INTRO_SCAN: playback.introScan = !playback.introScan; break;
    case CMD_NO_ADVANCE: playback.playNext = !playback.playNext; break;
    case CMD_EQUALIZER: Warn(window_, "Sorry, equalizer not implemented yet."); break;
    case CMD_FILE_INFO: {
      PlaylistNode* node = p_.playlist.Current();
      // Shows info only when the current node's audio plug-in provides an info box.
      if (node != nullptr && node->AudioPlugin != nullptr && node->AudioPlugin->InfoBox != nullptr) {
        node->AudioPlugin->InfoBox(node, window_);
      }
      break;
    }
    case CMD_ADD_FILES:
      if (p_.actions.addFiles) p_.actions.addFiles(window_);
      break;
    case CMD_SCAN_FILES:
      if (p_.actions.scanFiles) p_.actions.scanFiles(window_);
      break;
    case CMD_LOAD_LIST:
      if (p_.actions.loadLists) p_.actions.loadLists(window_);
      break;
    case CMD_PLAYLIST:
      if (p_.actions.togglePlaylistWindow) p_.actions.togglePlaylistWindow();
      break;
    case CMD_OPTIONS:
      // A missing action counts as a failure, the same as one that returns no window.
      if (!p_.actions.openOptions || p_.actions.openOptions(window_) == nullptr) {
        Warn(window_, "Failed to create options dialog!");
      }
      break;
    case CMD_INFO:
      if (!p_.actions.openInfo || p_.actions.openInfo(window_) == nullptr) {
        Warn(window_, "Failed to create info dialog!");
      }
      break;
    case CMD_EXIT: RequestClose(); break;
    case CMD_ALWAYS_ON_TOP:
      p_.window.alwaysOnTop = !p_.window.alwaysOnTop;
      ApplyTopmost();
      break;
    case CMD_EASY_MOVE: s.easyMove = !s.easyMove; break;
    case CMD_TIME_ELAPSED:
    case CMD_TIME_REMAINING:
      // Either radio command sets the mode outright, while CMD_TIME_TOGGLE flips it. Each
      // refreshes the time at once.
      s.timeElapsed = id == CMD_TIME_ELAPSED;
      RefreshTime();
      break;
    case CMD_TIME_TOGGLE:
      s.timeElapsed = !s.timeElapsed;
      RefreshTime();
      break;
    default:
      break;
  }
}

void PlayWindow::RequestClose() {
  // Closing is refused while a save or convert run holds the list.
  if (p_.listBusy) return;
  int answer = p_.playlist.AskSaveChanges(window_);
  if (answer == IDCANCEL) return;
  // The close goes on after a No, or a Yes whose save succeeded. It stops on Cancel, or on a Yes
  // whose save fails. It also goes on after a Yes when no save action is set.
  if (answer == IDYES && p_.actions.savePlaylist && !p_.actions.savePlaylist(window_)) return;
  p_.engine.Stop();
  // The list's file and the current index are remembered before the quit message posts.
  LastPlaylist last{p_.playlist.FileName(), static_cast<int>(p_.playlist.IndexOf(p_.playlist.Current()))};
  WriteLastPlaylist(p_.location.iniPath, last);
  // Only posts the quit. The window is not destroyed here, so ShutDown runs later on WM_DESTROY.
  PostQuitMessage(0);
}

LRESULT CALLBACK PlayWindow::SliderProc(HWND slider, UINT message, WPARAM wParam, LPARAM lParam) try {
  // StartUp sets the user data before it swaps in this procedure, so self is set for every message
  // that arrives here.
  auto* self = reinterpret_cast<PlayWindow*>(GetWindowLongPtrA(slider, GWLP_USERDATA));
  if (message == WM_LBUTTONDOWN) {
    // Dragging is set first so that PM_POSITION messages from playback stop moving the slider.
    self->p_.engine.SetDragging(true);
    RECT channel{}, thumb{};
    SendMessageA(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    SendMessageA(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    int w = channel.right - channel.left;
    int h = thumb.right - thumb.left;
    if (w > 0) {
      int x = GET_X_LPARAM(lParam) - channel.left;
      // Stretches the click's distance from the channel's middle by the thumb's width. For
      // example, with w 200, h 20 and x 150, x2 becomes 150 + 20·50/200 = 155, and the slider
      // moves to 155/200 of kSliderRange. Clamping keeps clicks near the ends within 0..w.
      int x2 = x + MulDivSigned(h, x - w / 2, w);
      x2 = x2 < 0 ? 0 : x2 > w ? w : x2;
      self->SetSliderPosition(MulDivSigned(kSliderRange, x2, w));
    }
  } else if (message == WM_LBUTTONUP) {
    // The seek comes from the slider position left by the drag. When nothing is playing, the drag
    // just ends.
    if (self->p_.engine.Playing()) self->p_.engine.RequestSeek();
    self->p_.engine.SetDragging(false);
  }
  return CallWindowProcA(self->sliderBase_, slider, message, wParam, lParam);
} catch (...) {
  kvl::host::ReportCurrentException();
  return 0;
}

void PlayWindow::StartUp() {
  p_.playWindow = window_;
  slider_ = GetDlgItem(window_, IDC_SLIDER);
  status_ = GetDlgItem(window_, IDC_STATUS);
  // Saved settings are clamped to the current work area before use, so a position from a changed
  // screen layout is pulled back onto the screen.
  p_.window = ReadWindowSettings(IniFileLookup(p_.location.iniPath));
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  p_.window = ClampedToWorkArea(p_.window, {work.left, work.top, work.right, work.bottom});
  if (PositionKnown(p_.window)) {
    SetWindowPos(window_, nullptr, p_.window.posX, p_.window.posY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  } else {
    common::CenterDialog(window_);
  }
  // Also applies the saved on-top setting to the playlist window, if it exists yet.
  ApplyTopmost();
  HICON icon = LoadIconA(p_.instance, "PlayerIcon");
  SendMessageA(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageA(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  SetUpToolbar();
  SendMessageA(slider_, TBM_SETRANGE, TRUE, MAKELPARAM(0, kSliderRange));
  // Must come before the procedure is replaced; see SliderProc.
  SetWindowLongPtrA(slider_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  sliderBase_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(slider_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SliderProc)));
  SetUpStatusBar();
  SetUpSystemMenu();
  // Fills the title, marks and status before the window is first shown.
  Refresh();
  ShowWindow(window_, SW_SHOW);
  UpdateWindow(window_);

  if (lifetime_.startUp) {
    // The status callback writes to the first part and repaints it at once, so text shows while
    // the callback's work keeps the message loop busy.
    lifetime_.startUp({window_, this, &access_, [this](const char* text) {
                         SetStatus(0, text);
                         UpdateWindow(status_);
                       }});
  }
  if (p_.settings.program.dropSupport != kDropOff) DragAcceptFiles(window_, TRUE);
  // For unattended runs: the window is captured and described once the start-up load is done, then
  // a close is posted. The close runs through Command and RequestClose, so a busy list or the save
  // question still applies.
  if (p_.quitAtIdle) {
    if (!p_.idlePicture.empty()) SaveWindowPicture(window_, p_.idlePicture.c_str());
    if (!p_.idleReport.empty()) WriteIdleReport(p_.idleReport, p_.playlist, window_);
    PostMessageA(window_, WM_COMMAND, CMD_EXIT, 0);
  }
}

void PlayWindow::ShutDown() {
  // The system menu is destroyed with the window; menu 100's popup belongs
  // to the program and must outlive it.
  HMENU system = GetSystemMenu(window_, FALSE);
  if (system != nullptr && p_.menu != nullptr && GetSubMenu(system, 0) == GetSubMenu(p_.menu, 0)) {
    RemoveMenu(system, 0, MF_BYPOSITION);
  }
  RECT r{};
  // The window's screen position is saved together with the work area it was measured in.
  GetWindowRect(window_, &r);
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  WriteIniEntries(p_.location.iniPath,
                  WindowSettingsEntries(r.left, r.top, p_.window.alwaysOnTop,
                                        {work.left, work.top, work.right, work.bottom}));
  if (lifetime_.shutDown) lifetime_.shutDown();
  p_.playWindow = nullptr;
}

INT_PTR PlayWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // Only the low word is the command id; the high word tells where it came from.
      Command(LOWORD(wParam));
      return TRUE;
    case WM_SYSCOMMAND:
      // Values from 0xF000 up are the system's own commands and are left to default handling.
      // Lower values are this program's items from the popup added to the system menu.
      if ((wParam & 0xFFF0) < 0xF000) {
        Command(static_cast<int>(wParam));
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      RequestClose();
      return TRUE;
    case WM_DESTROY:
      ShutDown();
      return TRUE;
    case PM_ITEM_END:
      p_.engine.OnItemEnd();
      return TRUE;
    case PM_POSITION:
      // PM_POSITION is posted, so one may arrive after a stop.
      if (!p_.engine.Playing()) return TRUE;  // from a playback already stopped
      // The slider belongs to the user while dragged: a position posted
      // before the button went down must not move it, or the release would
      // seek to where playback was.
      if (p_.engine.Dragging()) return TRUE;
      // The slider moves first, because RefreshTime reads the time from the slider position when
      // the length is known.
      SetSliderPosition(SliderPosFromTime(static_cast<int32_t>(wParam), static_cast<int32_t>(lParam)));
      RefreshTime();
      return TRUE;
    case PM_PAUSED_TICK:
      RefreshTime();
      return TRUE;
    case WM_HSCROLL:
      // Shows the time under the thumb while dragging, before any seek.
      if (reinterpret_cast<HWND>(lParam) == slider_ && p_.engine.Dragging() &&
          p_.playlist.Current() != nullptr) {
        RefreshTime();
      }
      return TRUE;
    case WM_RBUTTONDOWN:
    case WM_NCRBUTTONDOWN: {
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // Non-client coordinates are already in screen space; client ones are converted.
      if (message == WM_RBUTTONDOWN) ClientToScreen(window_, &at);
      ShowMainPopup(at);
      SetWindowLongPtrA(window_, DWLP_MSGRESULT, 0);
      return TRUE;
    }
    case WM_SETCURSOR:
      // The system menu holds the shared popup, so its check marks are set when the pointer is
      // over the caption, before the menu can open. FALSE keeps the default cursor handling.
      if (LOWORD(lParam) == HTCAPTION) CheckMenu(GetSystemMenu(window_, FALSE));
      return FALSE;
    case WM_NCLBUTTONDOWN:
      if (wParam == HTSYSMENU) {
        CheckMenu(GetSystemMenu(window_, FALSE));
        return FALSE;
      }
      // Parts of the frame that keep their usual meaning are not used for easy move.
      if (ui::EasyMove::KeepsOwnMeaning(wParam)) return FALSE;
      return easyMove_.Begin(window_, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)},
                             p_.settings.program.easyMove)
                 ? TRUE
                 : FALSE;
    case WM_LBUTTONDOWN: {
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(window_, &at);
      return easyMove_.Begin(window_, at, p_.settings.program.easyMove) ? TRUE : FALSE;
    }
    case WM_MOUSEMOVE:
      // A move in progress takes focus from the slider so it does not react to the drag.
      if (easyMove_.Follow(window_) && GetFocus() == slider_) SetFocus(window_);
      return FALSE;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
      easyMove_.End();
      return FALSE;
    case WM_DROPFILES:
      HandleDrop(p_, window_, reinterpret_cast<HDROP>(wParam));
      return TRUE;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->code == TTN_GETDISPINFOA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        // The play button's tip depends on the state, so it is set before this table. An id not in
        // the table keeps 0.
        static const struct { int command, text; } tips[] = {
            {CMD_STOP, IDS_STOP}, {CMD_PREVIOUS, IDS_PREVIOUS}, {CMD_NEXT, IDS_NEXT},
            {CMD_PLAYLIST, IDS_PLAYLIST}, {CMD_EQUALIZER, IDS_EQUALIZER},
            {CMD_OPTIONS, IDS_OPTIONS}, {CMD_INFO, IDS_INFO}};
        int text = 0;
        if (header->idFrom == CMD_PLAY) {
          text = p_.engine.State() == PlayState::Playing ? IDS_PAUSE : IDS_PLAY;
        }
        for (const auto& tip : tips) {
          if (static_cast<int>(header->idFrom) == tip.command) text = tip.text;
        }
        info->hinst = p_.instance;
        // The text is passed as a string resource id, to be loaded from hinst.
        info->lpszText = MAKEINTRESOURCEA(text);
        return TRUE;
      }
      return FALSE;
    }
  }
  return FALSE;
}

INT_PTR CALLBACK PlayWindow::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) try {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<PlayWindow*>(lParam);
    // lParam is the PlayWindow from CreatePlayWindow. Messages sent before WM_INITDIALOG find no
    // pointer and are left to default handling.
    SetWindowLongPtrA(window, DWLP_USER, lParam);
    self->window_ = window;
    self->StartUp();
    return TRUE;
  }
  auto* self = reinterpret_cast<PlayWindow*>(GetWindowLongPtrA(window, DWLP_USER));
  if (self == nullptr) return FALSE;
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, DWLP_USER, 0);
    // The dialog owns the object. Clearing the pointer first means no later message reaches a
    // deleted object.
    delete self;
    return FALSE;
  }
  return self->Handle(message, wParam, lParam);
} catch (...) {
  kvl::host::ReportCurrentException();
  // Returns TRUE so the message counts as handled after the exception is reported.
  return TRUE;
}

}  // namespace

// Works on either the shared popup or the system menu, since both hold the same items.
void CheckMainMenu(const Program& p, HMENU menu) {
  const ProgramSettings& s = p.settings.program;
  auto check = [&](int id, bool on) { CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); };
  check(CMD_PLAYLIST, p.playlistWindow != nullptr);
  // The equalizer is never shown as checked.
  check(CMD_EQUALIZER, false);
  CheckMenuRadioItem(menu, CMD_TIME_ELAPSED, CMD_TIME_REMAINING,
                     s.timeElapsed ? CMD_TIME_ELAPSED : CMD_TIME_REMAINING, MF_BYCOMMAND);
  check(CMD_ALWAYS_ON_TOP, p.window.alwaysOnTop);
  check(CMD_EASY_MOVE, s.easyMove);
  CheckMenuRadioItem(menu, CMD_REPEAT_OFF, CMD_REPEAT_ALL, s.playback.repeat, MF_BYCOMMAND);
  check(CMD_NO_ADVANCE, !s.playback.playNext);
  check(CMD_SHUFFLE, s.playback.shuffle);
  check(CMD_INTRO_SCAN, s.playback.introScan);
}

HWND CreatePlayWindow(Program& program, HWND owner, PlayWindowLifetime lifetime) {
  auto* window = new PlayWindow(program, std::move(lifetime));
  HWND created = CreateDialogParamA(program.instance, "PlayDialog", owner, &PlayWindow::DialogProc,
                                    reinterpret_cast<LPARAM>(window));
  // Without a window there was no WM_NCDESTROY to free it.
  if (created == nullptr) delete window;
  return created;
}

}  // namespace kvl::player
