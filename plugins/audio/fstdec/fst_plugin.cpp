// The FST plug-in: the mono PCM soundtrack of FutureVision "2TSF" videos,
// whole or embedded, frame by frame between the video data.
#include <cstdlib>

#include "plugins/audio/frame/audio_plugin.h"
#include "plugins/audio/frame/info_texts.h"
#include "plugins/audio/fstdec/fst_decoder.h"
#include "plugins/audio/fstdec/fstdec_resources.h"

namespace kvl::fstdec {

namespace {

using audio::ByteSource;

// These are indices into g_options, so the order must match kOptionSpecs entry for entry.
enum FstOption { kCheckWidth, kCheckHeight, kCheckUnknown1, kCheckFrameRate, kCheckRate, kCheckBits, kCheckUnknown2 };

// Each entry gives the INI key, the default and the dialog control. The defaults match those of
// FstChecks.
constexpr common::OptionSpec kOptionSpecs[] = {
    {"CheckWidth", true, IDC_FST_CHECK_WIDTH},          {"CheckHeight", true, IDC_FST_CHECK_HEIGHT},
    {"CheckUnknown1", false, IDC_FST_CHECK_UNKNOWN1},   {"CheckFrameRate", false, IDC_FST_CHECK_FRAME_RATE},
    {"CheckRate", true, IDC_FST_CHECK_RATE},            {"CheckBits", true, IDC_FST_CHECK_BITS},
    {"CheckUnknown2", false, IDC_FST_CHECK_UNKNOWN2},
};
common::OptionTable g_options(kOptionSpecs);

// The single 4-byte tag that identifies the format.
const IdStringEntry kIds[] = {{4, reinterpret_cast<const BYTE*>("2TSF")}};

const audio::PluginTable kTable = {
    .description = "OWZ FST Audio File Plug-In",
    .version = "v0.80",
    .filter = "FutureVision Video Files (*.FST)\0*.fst\0",
    .type_name = "FST",
    .ids = kIds,
    .probe_text = "Verifying FST file...",
    .probe_accepted_text = "FST file correct.",
    .config_defaults_button = IDC_FST_DEFAULTS,
};

// Reads the options anew on each call, so a change to an option applies to the next header read.
FstChecks Checks() {
  return {g_options[kCheckWidth], g_options[kCheckHeight], g_options[kCheckUnknown1], g_options[kCheckFrameRate],
          g_options[kCheckRate],  g_options[kCheckBits],   g_options[kCheckUnknown2]};
}

}  // namespace

// The format description that AudioPlugin turns into the plug-in's slots.
struct FstFormat {
  using State = FstDecodeState;

  static const audio::PluginTable& Table() { return kTable; }
  static common::OptionsView Options() { return g_options.View(); }

  // The steps run in this order: header, then table, then state. A failure returns the resource ID
  // of its message, and 0 means success.
  static unsigned Open(audio::OpenCall<State>& call) {
    std::optional<FstHeader> header = ReadFstHeader(call.Source(), Checks());
    if (!header) return IDS_NOT_FST;
    uint8_t* table = ReadFstTable(call.Source(), *header);
    if (table == nullptr) return IDS_NO_FRAME_TABLE;
    State* state = call.NewState();
    // The state does not own the table yet, so it has to be freed here.
    if (state == nullptr) {
      std::free(table);
      return IDS_NO_STATE_MEMORY;
    }
    StartFstDecode(*state, *header, table);
    // The rate and bits come from the header; the channel count is always 1.
    call.format = {header->rate, 1, header->bits};
    return 0;
  }

  // Clearing the pointer makes DecodeFst and SeekFst return at once on a released state.
  static bool Release(State& state) {
    std::free(state.table);
    state.table = nullptr;
    return true;
  }

  static uint32_t Decode(State& state, ByteSource& source, uint8_t* buffer, uint32_t size) {
    return DecodeFst(state, source, buffer, size);
  }

  static void Seek(State& state, ByteSource& source, uint32_t ms) { SeekFst(state, source, ms); }

  // Builds a table of its own only to sum the audio, then frees it; any failure gives kUnknown.
  static uint32_t TimeMs(ByteSource& source) {
    std::optional<FstHeader> header = ReadFstHeader(source, Checks());
    if (!header) return common::kUnknown;
    uint8_t* table = ReadFstTable(source, *header);
    if (table == nullptr) return common::kUnknown;
    uint32_t ms = FstTimeMs(*header, table);
    std::free(table);
    return ms;
  }

  // Accepting the file needs only the header and its checks; the table is not read.
  static bool Accepts(ByteSource& source) { return ReadFstHeader(source, Checks()).has_value(); }

  // The only tag is in kIds, so only index 0 is accepted.
  static bool AcceptsIdIndex(DWORD index) { return index == 0; }

  // The length is walked over the whole resource, starting from the header at the given offset.
  static std::optional<uint32_t> ProbeLength(audio::ProbeCall& call, DWORD /*index*/, DWORD offset) {
    audio::HostByteSource whole = call.Whole();
    std::optional<uint64_t> length = FstItemLengthAt(whole, offset, Checks());
    if (!length) return std::nullopt;
    // A video cut short ends with the resource.
    uint64_t left = uint64_t(whole.Size()) - offset;
    // Example: a resource of 10000 bytes, an offset of 2000 and a walked length of 9000 leave 8000
    // bytes, so 8000 is returned. The result always fits in 32 bits because left does.
    return uint32_t(*length < left ? *length : left);
  }

  // Only the header is needed to describe the file; the text always says mono PCM.
  static std::optional<audio::InfoBoxTexts> Describe(ByteSource& source) {
    std::optional<FstHeader> h = ReadFstHeader(source, Checks());
    if (!h) return std::nullopt;
    audio::InfoBoxTexts texts;
    texts.format = audio::FormatText(
        "Format: 2TSF\r\nCompression: None (PCM)\r\nChannels: %u %s\r\nSample Rate: %lu Hz\r\nResolution: %u-bit", 1u,
        audio::ChannelWord(1), static_cast<unsigned long>(h->rate), unsigned(h->bits));
    return texts;
  }
};

}  // namespace kvl::fstdec

// The DLL's exported entry point, which returns the descriptor built from FstFormat.
extern "C" AudioFilePlugin* WINAPI GetAudioFilePlugin() {
  return &kvl::audio::AudioPlugin<kvl::fstdec::FstFormat>::Descriptor();
}
