// The WADSFX plug-in: WAD sound lumps (8-bit unsigned mono PCM after an
// 8-byte header), as archive members or, when search is enabled, found by
// scanning at the bytes 03 00; seekable.
#include "plugins/audio/frame/audio_plugin.h"
#include "plugins/audio/frame/info_texts.h"
#include "plugins/audio/wadsfxdec/wad_sound.h"
#include "plugins/audio/wadsfxdec/wadsfxdec_resources.h"

namespace kvl::wadsfxdec {

namespace {

using audio::ByteSource;

// Indices into g_options, in the same order as kOptionSpecs.
enum WadSfxOption { kDisableSearch, kCheckRate };

constexpr common::OptionSpec kOptionSpecs[] = {
    {"DisableSearch", true, IDC_WADSFX_DISABLE_SEARCH},
    {"CheckRate", true, IDC_WADSFX_CHECK_RATE},
};
common::OptionTable g_options(kOptionSpecs);

// One ID string in the library, so that the host keeps ProbeAt at load;
// Init and Config hide it while search is disabled.
const uint8_t kFormatWord[2] = {0x03, 0x00};
const IdStringEntry kIds[] = {{2, kFormatWord}};

const audio::PluginTable kTable = {
    .description = "OWZ WADSFX Audio File Plug-In",
    .version = "v0.91",
    .filter = "WAD SFX Audio Files (*.SFX)\0*.sfx\0",
    .type_name = "WADSFX",
    .ids = kIds,
    .probe_text = "Verifying WADSFX file...",
    .probe_accepted_text = "WADSFX file correct.",
    .config_defaults_button = IDC_WADSFX_DEFAULTS,
    .about_lines = "Sound lump format after the published description\r\nof the WAD file format by its author.",
};

}  // namespace

struct WadSfxFormat {
  using State = WadSoundState;

  static const audio::PluginTable& Table() { return kTable; }
  static common::OptionsView Options() { return g_options.View(); }
  // An IdCount of 0 withdraws the one ID string, so scanning finds no lumps; 1 restores it.
  static void OptionsChanged(AudioFilePlugin& descriptor) { descriptor.IdCount = g_options[kDisableSearch] ? 0 : 1; }

  // Accepts only a source that is exactly one lump. It reports 8-bit mono at the header's rate, or
  // a resource ID for a bad header or a failed state allocation.
  static unsigned Open(audio::OpenCall<State>& call) {
    ByteSource& source = call.Source();
    std::optional<WadSoundHeader> header = ReadWadSound(source);
    if (!header) return IDS_NOT_WADSFX;
    // This places the position on the first sample, whatever position the header read left behind.
    source.SeekTo(kWadSoundHeaderSize);
    State* state = call.NewState();
    if (state == nullptr) return IDS_NO_STATE_MEMORY;
    StartWadSoundDecode(*state, *header);
    // The format comes from the state that StartWadSoundDecode just filled: the rate, 1 channel
    // and 8 bits.
    call.format = {state->sample_rate, state->channels, state->bits};
    return 0;
  }

  // The state holds only plain fields, so there is nothing to free.
  static bool Release(State&) { return true; }

  static uint32_t Decode(State& state, ByteSource& source, uint8_t* buffer, uint32_t size) {
    return DecodeWadSound(state, source, buffer, size);
  }

  static void Seek(State& state, ByteSource& source, uint32_t ms) {
    // source.Size() serves as the item's end when the time lies beyond 32 bits.
    source.SeekTo(WadSoundSeekPosition(state.sample_rate, ms, source.Size()));
  }

  static uint32_t TimeMs(ByteSource& source) {
    std::optional<WadSoundHeader> header = ReadWadSound(source);
    // Returns kUnknown when the header or the exact-size check fails.
    return header ? WadSoundTimeMs(*header) : common::kUnknown;
  }

  static bool Accepts(ByteSource& source) { return ReadWadSound(source).has_value(); }

  // Called at an offset where the word 03 00 was found. A read shorter than 8 bytes near the
  // resource's end means there is no lump.
  static std::optional<uint32_t> ProbeLength(audio::ProbeCall& call, DWORD /*index*/, DWORD offset) {
    uint8_t bytes[kWadSoundHeaderSize];
    if (call.ReadAt(offset, bytes, sizeof bytes) != sizeof bytes) return std::nullopt;
    // The CheckRate option narrows scanning to lumps at 11025 and 22050 Hz.
    return WadSoundLengthAt(bytes, offset, call.ResourceSize(), g_options[kCheckRate]);
  }

  static std::optional<audio::InfoBoxTexts> Describe(ByteSource& source) {
    std::optional<WadSoundHeader> header = ReadWadSound(source);
    if (!header) return std::nullopt;
    audio::InfoBoxTexts texts;
    // Everything is fixed except the rate: PCM, one channel and 8 bits, as StartWadSoundDecode
    // sets.
    texts.format = audio::FormatText("Format: PCM\r\nChannels: %u %s\r\nSample Rate: %lu Hz\r\nResolution: %u-bit", 1u,
                                     audio::ChannelWord(1), static_cast<unsigned long>(header->rate), 8u);
    return texts;
  }
};

}  // namespace kvl::wadsfxdec

// The exported entry point: the descriptor built from WadSfxFormat's static members.
extern "C" AudioFilePlugin* WINAPI GetAudioFilePlugin() {
  return &kvl::audio::AudioPlugin<kvl::wadsfxdec::WadSfxFormat>::Descriptor();
}
