// The APC plug-in: Cryo "CRYO_APC" files, whole or embedded, decoded from
// mono or stereo IMA ADPCM to 16-bit PCM. The search can leave out the APC
// soundtracks of HNM6 videos.
#include <cstring>

#include "plugins/audio/apcdec/apc_decoder.h"
#include "plugins/audio/apcdec/apcdec_resources.h"
#include "plugins/audio/frame/audio_plugin.h"
#include "plugins/audio/frame/global_buffer.h"
#include "plugins/audio/frame/info_texts.h"

namespace kvl::apcdec {

namespace {

using audio::ByteSource;

// Indexes into kOptionSpecs and g_options, so this order must match the table below.
enum ApcOption { kCheckVersion, kCheckRate, kCheckChannels, kCheckHnm, kUseClipping, kUseEnhancement };

// Each entry gives the INI key, its default and the dialog control that shows it.
constexpr common::OptionSpec kOptionSpecs[] = {
    {"CheckVersion", false, IDC_APC_CHECK_VERSION},   {"CheckRate", true, IDC_APC_CHECK_RATE},
    {"CheckChannels", true, IDC_APC_CHECK_CHANNELS},  {"CheckHNM", true, IDC_APC_CHECK_HNM},
    {"UseClipping", true, IDC_APC_USE_CLIPPING},      {"UseEnhancement", false, IDC_APC_USE_ENHANCEMENT},
};
common::OptionTable g_options(kOptionSpecs);

// The 8-byte tag the host's search looks for; its index 0 is the only one AcceptsIdIndex takes.
const IdStringEntry kIds[] = {{8, reinterpret_cast<const BYTE*>("CRYO_APC")}};

const audio::PluginTable kTable = {
    "OWZ APC Audio File Decoder", "v0.80", "Cryo Interactive Audio Files (*.APC)\0*.apc\0", "APC", kIds,
    "Verifying APC file...", "APC file correct.", IDC_APC_DEFAULTS,
};

// The first three options, in the order of the ApcChecks fields.
ApcChecks Checks() { return {g_options[kCheckVersion], g_options[kCheckRate], g_options[kCheckChannels]}; }

// True when the bytes `distance` before `offset` equal `text`.
bool TextBefore(audio::ProbeCall& call, uint32_t offset, uint32_t distance, const char* text) {
  // Keeps the read from starting before the file, so an item near the start is never taken for a
  // video's soundtrack.
  if (offset < distance) return false;
  // Large enough for the 32-character HNM6 text, the longest one compared; no terminator is read.
  char bytes[32];
  uint32_t size = uint32_t(std::strlen(text));
  return call.ReadAt(offset - distance, bytes, size) == size && std::memcmp(bytes, text, size) == 0;
}

// Either mark alone is enough.
bool InsideHnm6(audio::ProbeCall& call, uint32_t offset) {
  return TextBefore(call, offset, kHnm6TagDistance, kHnm6Tag) ||
         TextBefore(call, offset, kHnm6TextDistance, kHnm6Text);
}

}  // namespace

struct ApcFormat {
  using State = ApcDecodeState;

  static const audio::PluginTable& Table() { return kTable; }
  static common::OptionsView Options() { return g_options.View(); }

  // A nonzero result is the message id of the refusal; 0 means the state and its data buffer are
  // ready and call.format is set.
  static unsigned Open(audio::OpenCall<State>& call) {
    std::optional<ApcHeader> header = ReadApcHeader(call.Source(), Checks());
    if (!header) return IDS_NOT_APC;
    State* state = call.NewState();
    if (state == nullptr) return IDS_NO_STATE_MEMORY;
    auto* buffer = audio::NewGlobalBuffer(kApcDataBufferSize);
    if (buffer == nullptr) return IDS_NO_BUFFER_MEMORY;
    StartApcDecode(*state, *header, buffer);
    call.format = {state->sample_rate, state->channels, state->bits_per_sample};
    return 0;
  }

  // The data buffer is the only resource the state holds here.
  static bool Release(State& state) { return audio::FreeGlobalBuffer(state.data); }

  // The options are read at each call, so a change applies from the next block.
  static uint32_t Decode(State& state, ByteSource& source, uint8_t* buffer, uint32_t size) {
    return DecodeApc(state, source, buffer, size, {g_options[kUseClipping], g_options[kUseEnhancement]});
  }

  static uint32_t TimeMs(ByteSource& source) {
    std::optional<ApcHeader> header = ReadApcHeader(source, Checks());
    // kUnknown when the header is not accepted.
    return header ? ApcTimeMs(*header) : common::kUnknown;
  }

  static bool Accepts(ByteSource& source) { return ReadApcHeader(source, Checks()).has_value(); }

  static bool AcceptsIdIndex(DWORD index) { return index == 0; }

  static std::optional<uint32_t> ProbeLength(audio::ProbeCall& call, DWORD /*index*/, DWORD offset) {
    // The HNM6 check runs before the header is read, so when it is on, an APC inside a video is
    // skipped even if its header is valid.
    if (g_options[kCheckHnm] && InsideHnm6(call, offset)) return std::nullopt;
    uint8_t bytes[kApcHeaderSize];
    // A read cut short at the file's end passes its real size, which the parser rejects.
    uint32_t got = call.ReadAt(offset, bytes, kApcHeaderSize);
    std::optional<ApcHeader> header = ParseApcHeader(bytes, got, Checks());
    if (!header) return std::nullopt;
    // The length comes from the sample count, not from where the file ends.
    return ApcItemLength(*header);
  }

  static std::optional<audio::InfoBoxTexts> Describe(ByteSource& source) {
    std::optional<ApcHeader> h = ReadApcHeader(source, Checks());
    if (!h) return std::nullopt;
    audio::InfoBoxTexts texts;
    texts.format = audio::FormatText(
        "Format: CRYO_APC\r\nVersion: %s\r\nCompression: IMA ADPCM\r\nChannels: %u %s\r\nSample Rate: %lu Hz\r\n"
        "Resolution: %u-bit",
        h->version, unsigned(h->channels), audio::ChannelWord(h->channels),
        static_cast<unsigned long>(h->sample_rate), unsigned(kApcOutputBits));
    return texts;
  }
};

}  // namespace kvl::apcdec

// The exported entry point the host calls; the descriptor is built from ApcFormat's static
// members.
extern "C" AudioFilePlugin* WINAPI GetAudioFilePlugin() {
  return &kvl::audio::AudioPlugin<kvl::apcdec::ApcFormat>::Descriptor();
}
