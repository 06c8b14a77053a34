/*
 * Shows and stores the playlist settings kept in program_.settings.program and its playback part.
 * Init copies each setting into a check box, a radio group, the IntroScan seconds edit or the CD
 * drive combo, then sets which controls are enabled. Command keeps those links as boxes are
 * clicked, and Defaults refills the controls without touching any setting. Validate refuses an
 * IntroScan length that IntroScanSeconds cannot read. Apply writes every control back, including
 * the playlist's own NoTime copy and the drag-and-drop state of the open windows.
 */
#include "host/player/options/playlist_page.h"

#include <commctrl.h>
#include <shellapi.h>

#include "host/player/options/options_resources.h"
#include "host/plugins/ini_rules.h"
#include "host/plugins/reporting.h"

namespace kvl::player::options {

namespace {

// Largest IntroScan length accepted, in seconds; the up-down range and the Validate message use
// the same bound.
constexpr long kMaxIntroSeconds = 32767;

}  // namespace

// Each failure gives -1, so callers test for a negative result. For example, "25" gives 25, while
// "32768", "-1" and "" all give -1.
long IntroScanSeconds(const std::string& text) {
  std::optional<long> value = host::ParseInteger(text);
  if (!value || *value < 0 || *value > kMaxIntroSeconds) return -1;
  return *value;
}

void PlaylistPage::Init() {
  const ProgramSettings& s = program_.settings.program;
  const PlaybackSettings& p = s.playback;
  Check(IDC_OPT_AUTO_LOAD, s.autoLoad);
  Check(IDC_OPT_AUTO_PLAY, s.autoPlay);
  Check(IDC_OPT_NO_TIME, s.noTime);
  Check(IDC_OPT_PLAY_NEXT, p.playNext);
  // The check box stands for "repeat on" and the radio pair for which kind; when repeat is off,
  // the pair still shows All so that one radio is always set.
  Check(IDC_OPT_REPEAT, p.repeat != kRepeatOff);
  CheckRadioButton(page_, IDC_OPT_REPEAT_ONE, IDC_OPT_REPEAT_ALL,
                   p.repeat == kRepeatOne ? IDC_OPT_REPEAT_ONE : IDC_OPT_REPEAT_ALL);
  Check(IDC_OPT_SHUFFLE, p.shuffle);
  Check(IDC_OPT_INTRO_SCAN, p.introScan);
  // Ten characters is enough for any value up to 32767, and the parse rejects anything outside the
  // range anyway.
  SendMessageA(Item(IDC_OPT_INTRO_UPDOWN), UDM_SETRANGE32, 0, kMaxIntroSeconds);
  SendMessageA(Item(IDC_OPT_INTRO_LENGTH), EM_LIMITTEXT, 10, 0);
  // The setting is kept in milliseconds and shown in whole seconds, so 25000 ms shows as "25".
  SetText(IDC_OPT_INTRO_LENGTH, std::to_string(p.introScanLengthMs / 1000));
  Check(IDC_OPT_TREAT_CD, s.treatCd);
  FillCdDrives(s.cdDrive);
  Check(IDC_OPT_PUT_CD, s.putCd);
  // CheckRadioButton takes the id of the button to check, so playlistType and dropSupport hold
  // control ids, and Apply stores ids back.
  CheckRadioButton(page_, IDC_OPT_TYPE_DIALOG, IDC_OPT_TYPE_WINDOW, s.playlistType);
  CheckRadioButton(page_, IDC_OPT_DROP_OFF, IDC_OPT_DROP_LOAD, s.dropSupport);
  EnableDependents();
}

// The combo index, not the drive letter, is what gets saved. CdDriveLetters decides the order.
void PlaylistPage::FillCdDrives(int selected) {
  HWND list = Item(IDC_OPT_CD_DRIVE);
  SendMessageA(list, CB_RESETCONTENT, 0, 0);
  for (char letter : CdDriveLetters()) {
    char drive[] = {letter, ':', '\0'};
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(drive));
  }
  // A saved index past the end, such as 3 when only two drives are listed, falls back to the first
  // drive. With no drives both calls fail and nothing is selected.
  if (SendMessageA(list, CB_SETCURSEL, selected, 0) == CB_ERR) SendMessageA(list, CB_SETCURSEL, 0, 0);
}

void PlaylistPage::EnableDependents() {
  // AutoPlay, the repeat kind and the drive choice only mean something while their parent box is
  // checked.
  Enable(IDC_OPT_AUTO_PLAY, Checked(IDC_OPT_AUTO_LOAD));
  Enable(IDC_OPT_REPEAT_ONE, Checked(IDC_OPT_REPEAT));
  Enable(IDC_OPT_REPEAT_ALL, Checked(IDC_OPT_REPEAT));
  Enable(IDC_OPT_CD_DRIVE, Checked(IDC_OPT_TREAT_CD));
}

void PlaylistPage::Command(int id, int code) {
  // Only button clicks matter. EnableDependents runs after every click, including the Defaults
  // button, so enabled states always match the boxes.
  if (code != BN_CLICKED) return;
  // Turning AutoLoad off also clears AutoPlay, so AutoPlay can never be stored as on while
  // AutoLoad is off.
  if (id == IDC_OPT_AUTO_LOAD && !Checked(IDC_OPT_AUTO_LOAD)) Check(IDC_OPT_AUTO_PLAY, false);
  if (id == IDC_OPT_DEFAULTS) Defaults();
  EnableDependents();
}

// Only the controls change here. Nothing reaches the settings until Apply, so Cancel after
// Defaults keeps everything as it was.
void PlaylistPage::Defaults() {
  Check(IDC_OPT_PLAY_NEXT, true);
  Check(IDC_OPT_INTRO_SCAN, false);
  SetText(IDC_OPT_INTRO_LENGTH, "10");
  Check(IDC_OPT_REPEAT, true);
  CheckRadioButton(page_, IDC_OPT_REPEAT_ONE, IDC_OPT_REPEAT_ALL, IDC_OPT_REPEAT_ALL);
  Check(IDC_OPT_SHUFFLE, false);
  Check(IDC_OPT_AUTO_LOAD, true);
  Check(IDC_OPT_AUTO_PLAY, false);
  Check(IDC_OPT_NO_TIME, true);
  Check(IDC_OPT_TREAT_CD, true);
  SendMessageA(Item(IDC_OPT_CD_DRIVE), CB_SETCURSEL, 0, 0);
  Check(IDC_OPT_PUT_CD, true);
  CheckRadioButton(page_, IDC_OPT_DROP_OFF, IDC_OPT_DROP_LOAD, IDC_OPT_DROP_ASK);
  CheckRadioButton(page_, IDC_OPT_TYPE_DIALOG, IDC_OPT_TYPE_WINDOW, IDC_OPT_TYPE_WINDOW);
}

bool PlaylistPage::Validate() {
  // Runs before Apply can read the field. On a bad value it warns and focuses the edit, and
  // returning false keeps the sheet open.
  if (IntroScanSeconds(Text(IDC_OPT_INTRO_LENGTH)) >= 0) return true;
  host::ShowWarning("The IntroScan length must be a whole number of seconds from 0 to 32767.");
  SetFocus(Item(IDC_OPT_INTRO_LENGTH));
  return false;
}

void PlaylistPage::Apply() {
  ProgramSettings& s = program_.settings.program;
  PlaybackSettings& p = s.playback;
  s.autoLoad = Checked(IDC_OPT_AUTO_LOAD);
  s.autoPlay = Checked(IDC_OPT_AUTO_PLAY);
  s.noTime = Checked(IDC_OPT_NO_TIME);
  program_.playlist.SetNoTime(s.noTime);  // the list keeps its own copy
  p.playNext = Checked(IDC_OPT_PLAY_NEXT);
  // The check box decides off; otherwise the checked radio decides between One and All.
  p.repeat = !Checked(IDC_OPT_REPEAT)             ? kRepeatOff
             : Checked(IDC_OPT_REPEAT_ONE)         ? kRepeatOne
                                                   : kRepeatAll;
  p.shuffle = Checked(IDC_OPT_SHUFFLE);
  p.introScan = Checked(IDC_OPT_INTRO_SCAN);
  // By this point Validate has accepted the field, so the seconds are 0 to 32767 and the result is
  // at most 32,767,000 ms.
  p.introScanLengthMs = static_cast<uint32_t>(IntroScanSeconds(Text(IDC_OPT_INTRO_LENGTH))) * 1000;
  s.treatCd = Checked(IDC_OPT_TREAT_CD);
  // When CD treatment is off, the drive combo is disabled and the stored drive index keeps its old
  // value.
  if (s.treatCd) {
    LRESULT drive = SendMessageA(Item(IDC_OPT_CD_DRIVE), CB_GETCURSEL, 0, 0);
    s.cdDrive = drive == CB_ERR ? 0 : static_cast<int>(drive);
  }
  s.putCd = Checked(IDC_OPT_PUT_CD);
  s.playlistType = Checked(IDC_OPT_TYPE_DIALOG) ? kPlaylistTypeChoices[0].value : kPlaylistWindowType;
  int drop = CheckedRadio(
      {IDC_OPT_DROP_OFF, IDC_OPT_DROP_ASK, IDC_OPT_DROP_ADD, IDC_OPT_DROP_SCAN, IDC_OPT_DROP_LOAD});
  // CheckedRadio gives 0 when no radio is checked; Ask is stored then.
  s.dropSupport = drop != 0 ? drop : kDropAsk;
  BOOL accept = s.dropSupport != kDropOff ? TRUE : FALSE;
  // Either window may not exist yet. Each one that does starts or stops accepting dropped files at
  // once, not only on the next start.
  if (program_.playWindow != nullptr) DragAcceptFiles(program_.playWindow, accept);
  if (program_.playlistWindow != nullptr) DragAcceptFiles(program_.playlistWindow, accept);
}

}  // namespace kvl::player::options
