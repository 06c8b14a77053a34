// The XA plug-in: Maxis XA sound ("XAI") and music ("XAJ") files, whole or
// embedded, decoded from EA ADPCM to 16-bit PCM.
#include <cstring>

#include "plugins/audio/frame/audio_plugin.h"
#include "plugins/audio/frame/global_buffer.h"
#include "plugins/audio/frame/info_texts.h"
#include "plugins/audio/xadec/xa_decoder.h"
#include "plugins/audio/xadec/xa_length.h"
#include "plugins/audio/xadec/xadec_resources.h"

namespace kvl::xadec {

namespace {

using audio::ByteSource;

// These enumerators index g_options in the order of kOptionSpecs, so the two lists must change
// together.
enum XaOption { kCheckTag, kCheckChannels, kCheckRate, kCheckAvgRate, kCheckAlign, kCheckBits, kUseClipping };

// Each entry gives a name, its default and its check box; the first six defaults are the same as
// those of XaChecks.
constexpr common::OptionSpec kOptionSpecs[] = {
    {"CheckTag", false, IDC_XA_CHECK_TAG},          {"CheckChannels", true, IDC_XA_CHECK_CHANNELS},
    {"CheckRate", true, IDC_XA_CHECK_RATE},         {"CheckAvgRate", true, IDC_XA_CHECK_AVG_RATE},
    {"CheckAlign", true, IDC_XA_CHECK_ALIGN},       {"CheckBits", true, IDC_XA_CHECK_BITS},
    {"UseClipping", true, IDC_XA_USE_CLIPPING},
};
common::OptionTable g_options(kOptionSpecs);

// Length 4 counts the terminating zero, matching HasXaTag's 4-byte compare.
const IdStringEntry kIds[] = {
    {4, reinterpret_cast<const BYTE*>("XAI")},
    {4, reinterpret_cast<const BYTE*>("XAJ")},
};

const audio::PluginTable kTable = {
    "OWZ XA Audio File Decoder", "v0.80", "Maxis Audio Files (*.XA)\0*.xa\0", "XA", kIds,
    "Verifying XA file...", "XA file correct.", IDC_XA_DEFAULTS,
};

XaChecks Checks() {
  // Brace order follows XaChecks's members: tag, channels, rate, avg_rate, align, bits.
  return {g_options[kCheckTag],  g_options[kCheckChannels], g_options[kCheckRate],
          g_options[kCheckAvgRate], g_options[kCheckAlign], g_options[kCheckBits]};
}

}  // namespace

struct XaFormat {
  using State = XaDecodeState;

  static const audio::PluginTable& Table() { return kTable; }
  static common::OptionsView Options() { return g_options.View(); }

  static unsigned Open(audio::OpenCall<State>& call) {
    std::optional<XaHeader> header = ReadXaHeader(call.Source(), Checks());
    // IsXaDecodable is tested as well because, with CheckChannels off, a header stating 3 or more
    // channels still parses.
    if (!header || !IsXaDecodable(*header)) return IDS_NOT_XA;
    State* state = call.NewState();
    if (state == nullptr) return IDS_NO_STATE_MEMORY;
    // The buffer holds 4000 blocks for this channel count; ReadXaHeader has left the source just
    // after the header, where decoding starts.
    auto* buffer = audio::NewGlobalBuffer(XaDataBufferSize(header->channels));
    if (buffer == nullptr) return IDS_NO_BUFFER_MEMORY;
    StartXaDecode(*state, *header, buffer);
    // The reported resolution is always 16 bits, whatever the header's bits_per_sample says.
    call.format = {state->sample_rate, state->channels, state->bits_per_sample};
    return 0;
  }

  static bool Release(State& state) { return audio::FreeGlobalBuffer(state.data); }

  static uint32_t Decode(State& state, ByteSource& source, uint8_t* buffer, uint32_t size) {
    // The clipping option is read on every call, so a change in the dialog takes effect in the
    // middle of a stream.
    return DecodeXa(state, source, buffer, size, g_options[kUseClipping]);
  }

  static uint32_t TimeMs(ByteSource& source) {
    std::optional<XaHeader> header = ReadXaHeader(source, Checks());
    return header ? XaTimeMs(*header) : common::kUnknown;
  }

  static bool Accepts(ByteSource& source) { return ReadXaHeader(source, Checks()).has_value(); }

  // Indices 0 and 1 are the "XAI" and "XAJ" entries of kIds.
  static bool AcceptsIdIndex(DWORD index) { return index <= 1; }

  static std::optional<uint32_t> ProbeLength(audio::ProbeCall& call, DWORD /*index*/, DWORD offset) {
    // The window starts at the item's offset, so ReadXaHeader's seek to 0 lands on the embedded
    // header.
    audio::HostByteSource window = call.Window(offset, kXaHeaderSize);
    std::optional<XaHeader> header = ReadXaHeader(window, Checks());
    if (!header) return std::nullopt;
    // Zero channels cannot reach this point, because PassesChecks always rejects them.
    return XaItemLength(header->output_size, header->channels);
  }

  static std::optional<audio::InfoBoxTexts> Describe(ByteSource& source) {
    std::optional<XaHeader> h = ReadXaHeader(source, Checks());
    if (!h) return std::nullopt;
    audio::InfoBoxTexts texts;
    // The tag can be printed with %s because the tag check guarantees its fourth byte is zero.
    texts.format = audio::FormatText(
        "Format: %s (%s)\r\nCompression: EA ADPCM\r\nChannels: %u %s\r\nSample Rate: %lu Hz\r\nResolution: %u-bit",
        h->tag, XaKindText(*h), unsigned(h->channels), audio::ChannelWord(h->channels),
        static_cast<unsigned long>(h->sample_rate), unsigned(h->bits_per_sample));
    return texts;
  }
};

}  // namespace kvl::xadec

extern "C" AudioFilePlugin* WINAPI GetAudioFilePlugin() {
  return &kvl::audio::AudioPlugin<kvl::xadec::XaFormat>::Descriptor();
}
