/*
 * The Playback options page. It holds a wave-out device list, a buffer-size slider in kilobytes, a
 * slider for the process priority class, and two radio groups of thread priorities, one for the
 * main thread and one for playback. Init takes the device, the buffer and the playback priority
 * from the settings, and the class and main-thread priority from the running process. Apply sends
 * the device, buffer size and playback priority to the player engine and sets the process class
 * and main-thread priority directly. Defaults only resets the controls, so nothing takes effect
 * until Apply.
 */
#include "host/player/options/playback_page.h"

#include <commctrl.h>
#include <mmsystem.h>

#include "host/player/options/options_resources.h"
#include "host/plugins/reporting.h"
#include "host/plugins/system_reports.h"

namespace kvl::player::options {

namespace {

// The buffer slider's limits and default, in KB.
constexpr int kMinBufferKb = 20;
constexpr int kMaxBufferKb = 2048;
constexpr int kDefaultBufferKb = 256;
// The radio chosen when a priority is not found in kThreadPriorities.
constexpr int kNormalIndex = 3;
constexpr int kPriorityCount = static_cast<int>(std::size(kThreadPriorities));

}  // namespace

// Maps a process priority class to the class slider's positions 0 to 3; any class not listed,
// normal included, sits at 1.
int ClassPosition(DWORD priorityClass) {
  switch (priorityClass) {
    case IDLE_PRIORITY_CLASS: return 0;
    case HIGH_PRIORITY_CLASS: return 2;
    case REALTIME_PRIORITY_CLASS: return 3;
    default: return 1;
  }
}

// The inverse of ClassPosition; any position other than 0, 2 or 3 gives the normal class.
DWORD PositionClass(int position) {
  switch (position) {
    case 0: return IDLE_PRIORITY_CLASS;
    case 2: return HIGH_PRIORITY_CLASS;
    case 3: return REALTIME_PRIORITY_CLASS;
    default: return NORMAL_PRIORITY_CLASS;
  }
}

void PlaybackPage::Init() {
  FillDevices();
  HWND buffer = Item(IDC_OPT_BUFFER);
  SendMessageA(buffer, TBM_SETRANGE, FALSE, MAKELPARAM(kMinBufferKb, kMaxBufferKb));
  RECT channel{};
  SendMessageA(buffer, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  int width = channel.right - channel.left;
  // Aims at about one tick every three pixels of channel; a 300-pixel channel gives MulDiv(2028,
  // 3, 300) = 20 KB between ticks.
  if (width > 0) SendMessageA(buffer, TBM_SETTICFREQ, MulDiv(kMaxBufferKb - kMinBufferKb, 3, width), 0);
  // The setting holds bytes, while the slider works in KB.
  int kilobytes = static_cast<int>(program_.settings.program.playback.bufferSize / 1024);
  SendMessageA(buffer, TBM_SETPOS, TRUE, kilobytes);
  ShowMemory(kilobytes);

  HWND priorityClass = Item(IDC_OPT_CLASS);
  SendMessageA(priorityClass, TBM_SETRANGE, FALSE, MAKELPARAM(0, 3));
  SendMessageA(priorityClass, TBM_SETTICFREQ, 1, 0);
  SendMessageA(priorityClass, TBM_SETPOS, TRUE, ClassPosition(GetPriorityClass(GetCurrentProcess())));
  // The main-thread radio follows the thread's actual priority rather than a setting.
  SelectPriority(IDC_OPT_MAIN_PRIORITY_FIRST, GetThreadPriority(GetCurrentThread()));
  SelectPriority(IDC_OPT_PLAYBACK_PRIORITY_FIRST, program_.settings.program.playback.playbackPriority);
}

void PlaybackPage::FillDevices() {
  HWND list = Item(IDC_OPT_DEVICE);
  UINT count = waveOutGetNumDevs();
  // The list still gets the Wave Mapper entry when there are no devices.
  if (count == 0) host::ShowWarning("No WaveOut devices found.\nPlayback impossible.");
  auto add = [list](const char* name, int value) {
    LRESULT item = SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    // Each item's data holds its device id, -1 for the mapper, which Apply reads back.
    SendMessageA(list, CB_SETITEMDATA, item, value);
  };
  add("Wave Mapper (default)", -1);
  for (UINT id = 0; id < count; ++id) {
    WAVEOUTCAPSA caps{};
    MMRESULT result = waveOutGetDevCapsA(id, &caps, sizeof(caps));
    // A device whose capabilities cannot be read is reported and left out, so item positions need
    // not match device ids.
    if (result != MMSYSERR_NOERROR) {
      host::ReportWaveError(result, "Cannot get WaveOut device capabilities.");
      continue;
    }
    add(caps.szPname, static_cast<int>(id));
  }
  int wanted = program_.settings.program.playback.deviceId;
  LRESULT items = SendMessageA(list, CB_GETCOUNT, 0, 0);
  LRESULT selected = 0;
  // An unknown saved id leaves the first item, the mapper, selected.
  for (LRESULT i = 0; i < items; ++i) {
    if (static_cast<int>(SendMessageA(list, CB_GETITEMDATA, i, 0)) == wanted) {
      selected = i;
      break;
    }
  }
  SendMessageA(list, CB_SETCURSEL, selected, 0);
}

void PlaybackPage::ShowMemory(int kilobytes) {
  // Shows twice the slider's kilobytes; 256 KB shows "Memory required: 512 KB".
  SetText(IDC_OPT_MEMORY, host::Format("Memory required: %lu KB", static_cast<unsigned long>(kilobytes) * 2));
}

void PlaybackPage::SelectPriority(int firstId, int priority) {
  int index = kNormalIndex;
  for (int i = 0; i < kPriorityCount; ++i) {
    // The last match wins, and a priority missing from the table leaves the kNormalIndex radio.
    if (kThreadPriorities[i] == priority) index = i;
  }
  // The radio ids must run from firstId in table order.
  CheckRadioButton(page_, firstId, firstId + kPriorityCount - 1, firstId + index);
}

int PlaybackPage::CheckedPriority(int firstId) const {
  for (int i = 0; i < kPriorityCount; ++i) {
    if (Checked(firstId + i)) return kThreadPriorities[i];
  }
  // With no radio checked, the result is 0.
  return 0;
}

void PlaybackPage::Command(int id, int code) {
  // Only the Defaults button acts here; the base class still marks the sheet changed for every
  // click.
  if (id == IDC_OPT_DEFAULTS && code == BN_CLICKED) Defaults();
}

void PlaybackPage::Scroll(HWND slider) {
  // Moving the class slider needs no display update.
  if (slider == Item(IDC_OPT_BUFFER)) {
    ShowMemory(static_cast<int>(SendMessageA(slider, TBM_GETPOS, 0, 0)));
  }
}

void PlaybackPage::Defaults() {
  // Item 0 is the Wave Mapper entry that FillDevices adds first.
  SendMessageA(Item(IDC_OPT_DEVICE), CB_SETCURSEL, 0, 0);
  SendMessageA(Item(IDC_OPT_BUFFER), TBM_SETPOS, TRUE, kDefaultBufferKb);
  ShowMemory(kDefaultBufferKb);
  // Position 1 is the normal priority class.
  SendMessageA(Item(IDC_OPT_CLASS), TBM_SETPOS, TRUE, 1);
  SelectPriority(IDC_OPT_MAIN_PRIORITY_FIRST, 0);
  SelectPriority(IDC_OPT_PLAYBACK_PRIORITY_FIRST, 0);
}

void PlaybackPage::Apply() {
  HWND list = Item(IDC_OPT_DEVICE);
  LRESULT selected = SendMessageA(list, CB_GETCURSEL, 0, 0);
  // With no selection, the device falls back to -1, the mapper's value.
  int device = selected == CB_ERR ? -1 : static_cast<int>(SendMessageA(list, CB_GETITEMDATA, selected, 0));
  PlayerEngine& engine = program_.engine;
  engine.SetDevice(device);
  int kilobytes = static_cast<int>(SendMessageA(Item(IDC_OPT_BUFFER), TBM_GETPOS, 0, 0));
  engine.SetBufferSize(static_cast<uint32_t>(kilobytes) * 1024);
  int position = static_cast<int>(SendMessageA(Item(IDC_OPT_CLASS), TBM_GETPOS, 0, 0));
  SetPriorityClass(GetCurrentProcess(), PositionClass(position));
  SetThreadPriority(GetCurrentThread(), CheckedPriority(IDC_OPT_MAIN_PRIORITY_FIRST));
  engine.SetPlaybackPriority(CheckedPriority(IDC_OPT_PLAYBACK_PRIORITY_FIRST));
}

}  // namespace kvl::player::options
