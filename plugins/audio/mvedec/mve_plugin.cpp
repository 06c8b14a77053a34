// The MVE plug-in: the soundtrack of Interplay movies, stored or DPCM-coded,
// whole or embedded. The playing time needs a walk over the whole movie,
// which the option NoWalk (on by default) leaves out.
#include "plugins/audio/frame/audio_plugin.h"
#include "plugins/audio/frame/info_texts.h"
#include "plugins/audio/frame/probe_walk_observer.h"
#include "plugins/audio/mvedec/mve_decoder.h"
#include "plugins/audio/mvedec/mve_walk_display.h"
#include "plugins/audio/mvedec/mvedec_resources.h"

namespace kvl::mvedec {

namespace {

using audio::ByteSource;

// Index of the NoWalk entry in g_options; it is 0 because NoWalk is the only entry in
// kOptionSpecs.
enum MveOption { kNoWalk };

// NoWalk defaults to on, so TimeMs reports the time as unknown unless the user clears the option
// through the Config control IDC_MVE_NO_WALK.
constexpr common::OptionSpec kOptionSpecs[] = {{"NoWalk", true, IDC_MVE_NO_WALK}};
common::OptionTable g_options(kOptionSpecs);

// The format is recognised by the full 20-byte signature, including its 0x1A and its closing zero
// byte.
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

}  // namespace

struct MveFormat {
  using State = MveDecodeState;

  static constexpr audio::InfoBoxControls kInfoBoxControls = {IDC_MVE_INFO_RESOURCE_NAME, IDC_MVE_INFO_DATA_STRING,
                                                              IDC_MVE_INFO_FORMAT, IDC_MVE_INFO_FILE_SIZE,
                                                              IDC_MVE_INFO_LENGTH};

  static const audio::PluginTable& Table() { return kTable; }
  static common::OptionsView Options() { return g_options.View(); }

  // Reads the set-up, creates the state, then allocates the shared data buffer only for a
  // compressed soundtrack, where DecodeMve reads code bytes into it before expanding them into the
  // host's buffer. StartMveDecode gets null and the pointer is filled in afterwards. Returns a
  // string ID on failure and 0 on success.
  static unsigned Open(audio::OpenCall<State>& call) {
    std::optional<MveSoundtrack> track = ReadMveSoundtrack(call.Source());
    if (!track) return IDS_NOT_MVE;
    State* state = call.NewState();
    if (state == nullptr) return IDS_NO_STATE_MEMORY;
    StartMveDecode(*state, *track, nullptr);
    if (track->compressed) {
      state->data = static_cast<uint8_t*>(platform::AllocShared(kMveDataBufferSize));
      if (state->data == nullptr) return IDS_NO_BUFFER_MEMORY;
    }
    // ReadMveSoundtrack leaves the source inside the audio set-up chunk; this puts it back at the
    // first chunk, where the decode cursor also starts.
    call.Source().SeekTo(kMveHeaderSize);
    // The bits reported are those of the delivered PCM, so they are 16 for a compressed soundtrack
    // whatever the set-up flag says.
    call.format = {track->rate, track->channels, track->bits};
    return 0;
  }

  // When freeing fails, false is returned and the pointer is kept in the state. Clearing it after
  // a successful free makes a second Release do nothing.
  static bool Release(State& state) {
    if (state.data != nullptr && !kvl::platform::FreeShared(state.data)) return false;
    state.data = nullptr;
    return true;
  }

  static uint32_t Decode(State& state, ByteSource& source, uint8_t* buffer, uint32_t size) {
    return DecodeMve(state, source, buffer, size);
  }

  // Walks every audio data opcode of the movie; the display may be null, and WalkMveTime accepts a
  // null observer.
  static uint32_t TimeMs(ByteSource& source) {
    if (g_options[kNoWalk]) return common::kUnknown;
    std::optional<MveSoundtrack> track = ReadMveSoundtrack(source);
    if (!track) return common::kUnknown;
    std::unique_ptr<WalkDisplay> display = ShowWalk(AudioPluginDescriptor(), source);
    return WalkMveTime(source, *track, display.get());
  }

  // Both a valid header and an audio set-up opcode are required, so a movie without a soundtrack
  // is refused.
  static bool Accepts(ByteSource& source) { return ReadMveSoundtrack(source).has_value(); }

  // The item runs from offset to the end FindMveEnd finds, which is never beyond the resource and
  // lies past the 26-byte header, so *end - offset is at least 26.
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

  // Only the format text is filled in; every other field keeps its default.
  static std::optional<audio::InfoBoxTexts> Describe(ByteSource& source) {
    std::optional<MveSoundtrack> t = ReadMveSoundtrack(source);
    if (!t) return std::nullopt;
    audio::InfoBoxTexts texts;
    // "MVE ADPCM" labels a compressed soundtrack; the resolution shown is the delivered one, 16
    // for coded samples.
    texts.format = audio::FormatText("Compression: %s\r\nChannels: %u %s\r\nSample Rate: %lu Hz\r\nResolution: %u-bit",
                                     t->compressed ? "MVE ADPCM" : "None", unsigned(t->channels),
                                     audio::ChannelWord(t->channels), static_cast<unsigned long>(t->rate),
                                     unsigned(t->bits));
    return texts;
  }

  // TimeMs passes this descriptor to ShowWalk, which takes the instance and main window from it.
  static const AudioFilePlugin& AudioPluginDescriptor();
};

const AudioFilePlugin& MveFormat::AudioPluginDescriptor() { return audio::AudioPlugin<MveFormat>::Descriptor(); }

}  // namespace kvl::mvedec

// Exported entry point through which the host obtains the same descriptor that
// AudioPluginDescriptor returns.
extern "C" AudioFilePlugin* WINAPI GetAudioFilePlugin() {
  return &kvl::audio::AudioPlugin<kvl::mvedec::MveFormat>::Descriptor();
}
