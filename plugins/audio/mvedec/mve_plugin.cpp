// The MVE plug-in: the soundtrack of Interplay movies, stored or DPCM-coded,
// whole or embedded. The playing time needs a walk over the whole movie,
// which the option NoWalk (on by default) leaves out.
#include "plugins/audio/frame/audio_plugin.h"

#include <commctrl.h>

#include "plugins/audio/frame/info_texts.h"
#include "plugins/audio/frame/probe_walk_observer.h"
#include "plugins/audio/mvedec/mve_decoder.h"
#include "plugins/audio/mvedec/mvedec_resources.h"

namespace kvl::mvedec {

namespace {

using audio::ByteSource;

enum MveOption { kNoWalk };

constexpr common::OptionSpec kOptionSpecs[] = {{"NoWalk", true, IDC_MVE_NO_WALK}};
common::OptionTable g_options(kOptionSpecs);

const IdStringEntry kIds[] = {{sizeof kMveSignature, kMveSignature}};

const audio::PluginTable kTable = {
    .description = "OWZ MVE Audio File Decoder",
    .version = "v0.90",
    .filter = "Interplay Video Files (*.MVE)\0*.mve\0",
    .type_name = "MVE",
    .ids = kIds,
    .probe_text = "Verifying MVE file...",
    .probe_accepted_text = "MVE file correct.",
    .config_defaults_button = IDC_MVE_DEFAULTS,
    .info_refusal = "This is not %s file or no soundtrack present.",
};

constexpr UINT kDrainMessages = WM_USER + 1;

// The modeless "Walking" window shown while the time walk runs: a progress
// bar over the movie, and the window's own messages drained (not
// dispatched) for at most 10 ms after each audio opcode.
class WalkingWindow final : public audio::WalkObserver {
 public:
  WalkingWindow(const AudioFilePlugin& plugin, ByteSource& source) : source_(source) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    focus_ = GetFocus();
    window_ = CreateDialogParamA(plugin.Instance, "Walking", plugin.MainWindow, Procedure, 0);
    if (window_ != nullptr) {
      SendDlgItemMessageA(window_, IDC_MVE_WALK_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
      SendDlgItemMessageA(window_, IDC_MVE_WALK_PROGRESS, PBM_SETPOS, 0, 0);
    }
  }
  WalkingWindow(const WalkingWindow&) = delete;
  WalkingWindow& operator=(const WalkingWindow&) = delete;
  ~WalkingWindow() {
    SetFocus(focus_);
    if (window_ != nullptr) DestroyWindow(window_);
    if (focus_ != nullptr) UpdateWindow(focus_);
  }

  bool StopRequested() override { return false; }
  void Moved() override {
    if (window_ == nullptr) return;
    uint32_t percent = common::MulDivRound(100, source_.Tell(), source_.Size());
    SendDlgItemMessageA(window_, IDC_MVE_WALK_PROGRESS, PBM_SETPOS, percent == common::kUnknown ? 0 : percent, 0);
    SendMessageA(window_, kDrainMessages, 0, 0);
  }

 private:
  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM, LPARAM) try {
    if (message == WM_INITDIALOG) {
      common::CenterDialog(window);
      return TRUE;
    }
    if (message == kDrainMessages) {
      DWORD start = GetTickCount();
      MSG pending;
      while (GetTickCount() - start < 10 && PeekMessageA(&pending, window, 0, 0, PM_REMOVE)) {
      }
      return TRUE;
    }
    return FALSE;
  } catch (...) {
    return FALSE;
  }

  ByteSource& source_;
  HWND focus_ = nullptr;
  HWND window_ = nullptr;
};

}  // namespace

struct MveFormat {
  using State = MveDecodeState;

  static constexpr audio::InfoBoxControls kInfoBoxControls = {IDC_MVE_INFO_RESOURCE_NAME, IDC_MVE_INFO_DATA_STRING,
                                                              IDC_MVE_INFO_FORMAT, IDC_MVE_INFO_FILE_SIZE,
                                                              IDC_MVE_INFO_LENGTH};

  static const audio::PluginTable& Table() { return kTable; }
  static common::OptionsView Options() { return g_options.View(); }

  static unsigned Open(audio::OpenCall<State>& call) {
    std::optional<MveSoundtrack> track = ReadMveSoundtrack(call.Source());
    if (!track) return IDS_NOT_MVE;
    State* state = call.NewState();
    if (state == nullptr) return IDS_NO_STATE_MEMORY;
    StartMveDecode(*state, *track, nullptr);
    if (track->compressed) {
      state->data = static_cast<uint8_t*>(GlobalAlloc(GPTR, kMveDataBufferSize));
      if (state->data == nullptr) return IDS_NO_BUFFER_MEMORY;
    }
    call.Source().SeekTo(kMveHeaderSize);
    call.format = {track->rate, track->channels, track->bits};
    return 0;
  }

  static bool Release(State& state) {
    if (state.data != nullptr && GlobalFree(state.data) != nullptr) return false;
    state.data = nullptr;
    return true;
  }

  static uint32_t Decode(State& state, ByteSource& source, uint8_t* buffer, uint32_t size) {
    return DecodeMve(state, source, buffer, size);
  }

  static uint32_t TimeMs(ByteSource& source) {
    if (g_options[kNoWalk]) return common::kUnknown;
    std::optional<MveSoundtrack> track = ReadMveSoundtrack(source);
    if (!track) return common::kUnknown;
    WalkingWindow window(AudioPluginDescriptor(), source);
    return WalkMveTime(source, *track, &window);
  }

  static bool Accepts(ByteSource& source) { return ReadMveSoundtrack(source).has_value(); }

  static std::optional<audio::FoundItem> ProbeItem(audio::ProbeCall& call, DWORD /*index*/, DWORD offset) {
    audio::HostByteSource whole = call.Whole();
    uint8_t header[kMveHeaderSize];
    if (!whole.SeekTo(offset) || whole.Read(header, kMveHeaderSize) != kMveHeaderSize || !IsMveHeader(header)) {
      return std::nullopt;
    }
    call.Status("Walking MVE blocks chain...");
    // Skip stops the walk: over a large damaged movie it can run for long.
    audio::ProbeWalkObserver observer(call, true);
    std::optional<uint32_t> end = FindMveEnd(whole, offset, &observer);
    if (!end) return std::nullopt;
    return audio::FoundItem{offset, *end - offset, *end, {}};
  }

  static std::optional<audio::InfoBoxTexts> Describe(ByteSource& source) {
    std::optional<MveSoundtrack> t = ReadMveSoundtrack(source);
    if (!t) return std::nullopt;
    audio::InfoBoxTexts texts;
    texts.format = audio::FormatText("Compression: %s\r\nChannels: %u %s\r\nSample Rate: %lu Hz\r\nResolution: %u-bit",
                                     t->compressed ? "MVE ADPCM" : "None", unsigned(t->channels),
                                     audio::ChannelWord(t->channels), static_cast<unsigned long>(t->rate),
                                     unsigned(t->bits));
    return texts;
  }

  static const AudioFilePlugin& AudioPluginDescriptor();
};

const AudioFilePlugin& MveFormat::AudioPluginDescriptor() { return audio::AudioPlugin<MveFormat>::Descriptor(); }

}  // namespace kvl::mvedec

extern "C" AudioFilePlugin* WINAPI GetAudioFilePlugin() {
  return &kvl::audio::AudioPlugin<kvl::mvedec::MveFormat>::Descriptor();
}
