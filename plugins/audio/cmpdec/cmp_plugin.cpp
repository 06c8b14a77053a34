// The CMP plug-in: FutureVision "FCMP" files, whole or embedded, decoded
// from mono IMA ADPCM to 8-bit PCM (8-bit files) or 16-bit PCM.
#include "plugins/audio/cmpdec/cmp_decoder.h"
#include "plugins/audio/cmpdec/cmpdec_resources.h"
#include "plugins/audio/frame/audio_plugin.h"
#include "plugins/audio/frame/global_buffer.h"
#include "plugins/audio/frame/info_texts.h"

namespace kvl::cmpdec {

namespace {

using audio::ByteSource;

// Each value indexes g_options by position, so the order here must match the rows of kOptionSpecs.
enum CmpOption { kCheckBits, kCheckRate, kDataStart, kSkipTail, kUseClipping, kUseEnhancement };

// In the order of CmpDataStart.
constexpr common::OptionChoice kDataStarts[] = {
    {"0xE", IDC_CMP_START_0E}, {"0x12", IDC_CMP_START_12}, {"0x45", IDC_CMP_START_45}};

// Defaults are both checks on, data start "0xE", "0x12" or "0x45" with index 2 ("0x45", 69 bytes
// in) as the default, tail kept, clipping on and enhancement off. A DataStart text must match a
// choice exactly: "0xe" or "18" falls back to "0x45".
constexpr common::OptionSpec kOptionSpecs[] = {
    {"CheckBits", true, IDC_CMP_CHECK_BITS},
    {"CheckRate", true, IDC_CMP_CHECK_RATE},
    common::ChoiceOption("DataStart", kDataStarts, 2),
    {"SkipTail", false, IDC_CMP_SKIP_TAIL},
    {"UseClipping", true, IDC_CMP_USE_CLIPPING},
    {"UseEnhancement", false, IDC_CMP_USE_ENHANCEMENT},
};
// The options are shared by every stream of the library; the frame loads them at Init and saves
// them at Shutdown under kTable's description as the INI section.
common::OptionTable g_options(kOptionSpecs);

// The only ID string, at index 0, which is why AcceptsIdIndex takes nothing else.
const IdStringEntry kIds[] = {{4, reinterpret_cast<const BYTE*>("FCMP")}};

const audio::PluginTable kTable = {
    "OWZ CMP Audio File Decoder", "v0.80", "FutureVision Audio Files (*.CMP)\0*.cmp\0", "CMP", kIds,
    "Verifying CMP file...", "CMP file correct.", IDC_CMP_DEFAULTS,
};

// Read at each call, so a change made in Config applies to the next header read.
CmpChecks Checks() { return {g_options[kCheckBits], g_options[kCheckRate]}; }

// The stored choice index is cast straight to CmpDataStart: 0, 1 and 2 give offsets 14, 18 and 69.
uint32_t DataOffset() { return CmpDataOffset(CmpDataStart(g_options.Value(kDataStart))); }

// Read on every Decode call, so SkipTail, clipping and enhancement changed in Config reach streams
// that are already open.
CmpDecodeOptions DecodeOptions() {
  return {g_options[kSkipTail], {g_options[kUseClipping], g_options[kUseEnhancement]}};
}

}  // namespace

struct CmpFormat {
  using State = CmpDecodeState;

  static const audio::PluginTable& Table() { return kTable; }
  static common::OptionsView Options() { return g_options.View(); }

  // The reported bits come from the state StartCmpDecode fills: a 12-bit file reports 16. With
  // CheckRate off a zero rate passes here, and the frame then refuses it as not of the format.
  static unsigned Open(audio::OpenCall<State>& call) {
    std::optional<CmpHeader> header = ReadCmpHeader(call.Source(), Checks());
    if (!header) return IDS_NOT_CMP;
    State* state = call.NewState();
    if (state == nullptr) return IDS_NO_STATE_MEMORY;
    // When this fails the state already sits in the stream, and the frame calls Release on it
    // before freeing it.
    auto* buffer = audio::NewGlobalBuffer(kCmpDataBufferSize);
    if (buffer == nullptr) return IDS_NO_BUFFER_MEMORY;
    StartCmpDecode(*state, *header, buffer, call.Source(), DataOffset());
    call.format = {state->sample_rate, state->channels, state->bits_per_sample};
    return 0;
  }

  // A false result makes the frame's Close fail and leaves the state in the stream.
  static bool Release(State& state) { return audio::FreeGlobalBuffer(state.data); }

  static uint32_t Decode(State& state, ByteSource& source, uint8_t* buffer, uint32_t size) {
    return DecodeCmp(state, source, buffer, size, DecodeOptions());
  }

  // The time of what Decode plays: the item's bytes from the data start.
  static uint32_t TimeMs(ByteSource& source) {
    // The length is taken from the source's size, not the header's length field, so it matches
    // what Decode plays. For example, a 100-byte item from 69 with the tail skipped has 14 bytes,
    // 28 samples, about 1 ms at 22050 Hz.
    std::optional<CmpHeader> header = ReadCmpHeader(source, Checks());
    if (!header) return common::kUnknown;
    return CmpTimeMs(*header, CmpCodedBytes(source.Size(), DataOffset(), g_options[kSkipTail]));
  }

  static bool Accepts(ByteSource& source) { return ReadCmpHeader(source, Checks()).has_value(); }

  static bool AcceptsIdIndex(DWORD index) { return index == 0; }

  // Unlike TimeMs, this trusts the length field: the item is that field plus 14 bytes. Fewer than
  // 14 bytes left at the offset gives nullopt.
  static std::optional<uint32_t> ProbeLength(audio::ProbeCall& call, DWORD /*index*/, DWORD offset) {
    uint8_t bytes[kCmpHeaderSize];
    uint32_t got = call.ReadAt(offset, bytes, kCmpHeaderSize);
    std::optional<CmpHeader> header = ParseCmpHeader(bytes, got, Checks());
    if (!header) return std::nullopt;
    return CmpItemLength(*header);
  }

  // Channels are always shown as 1, and the resolution is the header's stated bits, so a 12-bit
  // file shows "12-bit" while decoding to 16-bit PCM.
  static std::optional<audio::InfoBoxTexts> Describe(ByteSource& source) {
    std::optional<CmpHeader> h = ReadCmpHeader(source, Checks());
    if (!h) return std::nullopt;
    audio::InfoBoxTexts texts;
    texts.format = audio::FormatText(
        "Format: FCMP\r\nCompression: IMA ADPCM\r\nChannels: %u %s\r\nSample Rate: %lu Hz\r\nResolution: %u-bit", 1u,
        audio::ChannelWord(1), static_cast<unsigned long>(h->sample_rate), unsigned(h->bits));
    return texts;
  }
};

}  // namespace kvl::cmpdec

extern "C" AudioFilePlugin* WINAPI GetAudioFilePlugin() {
  return &kvl::audio::AudioPlugin<kvl::cmpdec::CmpFormat>::Descriptor();
}
