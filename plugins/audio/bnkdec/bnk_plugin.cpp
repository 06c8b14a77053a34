// The BNK plug-in: Electronic Arts sounds described by a "PT" header,
// single-sound files whole, and the sounds of banks split into one item each
// while a file is scanned; EA ADPCM decoded to 16-bit PCM.
#include "plugins/audio/bnkdec/bank_probe.h"
#include "plugins/audio/bnkdec/bnk_decoder.h"
#include "plugins/audio/bnkdec/bnkdec_resources.h"
#include "plugins/audio/frame/audio_plugin.h"
#include "plugins/audio/frame/global_buffer.h"
#include "plugins/common/data_string.h"
#include "plugins/audio/frame/info_texts.h"

namespace kvl::bnkdec {

namespace {

using audio::ByteSource;

// Index into g_options; it must stay the position of the matching entry in kOptionSpecs.
enum BnkOption { kUseClipping };

// Clipping is on by default. Decode reads the option on every call and hands it to DecodeBnk.
constexpr common::OptionSpec kOptionSpecs[] = {{"UseClipping", true, IDC_BNK_USE_CLIPPING}};
common::OptionTable g_options(kOptionSpecs);

// Both entries are compared as four bytes. The literal "PT\0" supplies its own terminating zero as
// the fourth byte, so it matches P, T, 0, 0.
const IdStringEntry kIds[] = {
    {4, reinterpret_cast<const BYTE*>("BNKl")},
    {4, reinterpret_cast<const BYTE*>("PT\0")},
};
// Hit indexes in the order of kIds; ProbeItem uses them to tell a bank table from a sound header.
enum : DWORD { kBankId, kSoundId };

const audio::PluginTable kTable = {
    "OWZ BNK Audio File Decoder", "v0.90",
    "Electronic Arts EAS Audio Files (*.EAS)\0*.eas\0Electronic Arts BNK Audio Banks (*.BNK)\0*.bnk\0"
    "Electronic Arts VIV Resource Files (*.VIV)\0*.viv\0",
    "BNK", kIds, "Verifying BNK file section...", "BNK file section correct.",
};

// A bank sound's header offset from the node's data string.
std::optional<uint32_t> BankOffset(const audio::ItemInfo& item) {
  // Without a node there is no offset, and FindBnkHeader then accepts only a stream that begins
  // with a PT header.
  if (!item.has_node) return std::nullopt;
  // The probe stores the header's offset from the bank start as hex text in the data string.
  return common::ParseHexNumber(item.data_string);
}

// Shared by Open, TimeMs and Describe, so all three read the same header for an item.
std::optional<PtHeader> ItemHeader(ByteSource& source, const audio::ItemInfo& item) {
  return FindBnkHeader(source, BankOffset(item));
}

}  // namespace

struct BnkFormat {
  using State = BnkDecodeState;
  using ProbeState = BankProbeState;

  static const audio::PluginTable& Table() { return kTable; }
  static common::OptionsView Options() { return g_options.View(); }

  static unsigned Open(audio::OpenCall<State>& call) {
    std::optional<PtHeader> header = ItemHeader(call.Source(), call.Item());
    // These checks run before any allocation. A missing header and an unsupported compression or
    // channel count each return their own message.
    if (!header) return IDS_NOT_BNK;
    if (header->compression != kEaAdpcmCompression || !IsBnkDecodable(*header)) return IDS_UNSUPPORTED;
    State* state = call.NewState();
    if (state == nullptr) return IDS_NO_STATE_MEMORY;
    // The buffer that DecodeBnk reads packed blocks into; Release frees it through the state's
    // data pointer.
    auto* data = static_cast<uint8_t*>(kvl::platform::AllocShared(kBnkDataBufferSize));
    if (data == nullptr) return IDS_NO_BUFFER_MEMORY;
    StartBnkDecode(*state, *header, data, call.Source());
    // Bits are always 16, as set by StartBnkDecode.
    call.format = {state->sample_rate, state->channels, state->bits};
    return 0;
  }

  static bool Release(State& state) { return audio::FreeGlobalBuffer(state.data); }

  static uint32_t Decode(State& state, ByteSource& source, uint8_t* buffer, uint32_t size) {
    return DecodeBnk(state, source, buffer, size, g_options[kUseClipping]);
  }

  static uint32_t TimeMs(ByteSource& source, const audio::ItemInfo& item) {
    std::optional<PtHeader> header = ItemHeader(source, item);
    // BnkTimeMs can itself give kUnknown, as it does for a sample rate of 0.
    return header ? BnkTimeMs(*header) : common::kUnknown;
  }

  // Only a stream that begins with a PT header is a whole item.
  static bool Accepts(ByteSource& source) { return FindBnkHeader(source, std::nullopt).has_value(); }

  static std::optional<audio::FoundItem> ProbeItem(audio::ProbeCall& call, BankProbeState& banks, DWORD index,
                                                   DWORD offset) {
    // Only the two tags of kIds are handled; any other index yields no item.
    if (index != kBankId && index != kSoundId) return std::nullopt;
    uint32_t size = call.ResourceSize();
    // The resource and its size are passed on every hit, so the probe state can drop tables it
    // kept for a different resource.
    banks.UseResource(call.Resource(), size);
    audio::HostByteSource resource = call.Whole();
    if (index == kBankId) {
      banks.AddBank(resource, offset);
      return std::nullopt;  // the bank itself is no item
    }
    // A PT hit becomes an item only when a pending table entry of a bank points at it, and the
    // item starts at that bank.
    return banks.TakeSound(resource, offset, size);
  }

  static std::optional<audio::InfoBoxTexts> Describe(ByteSource& source, const audio::ItemInfo& item) {
    std::optional<PtHeader> h = ItemHeader(source, item);
    if (!h) return std::nullopt;
    audio::InfoBoxTexts texts;
    // Resolution is printed as a fixed 16 because the decoder always outputs 16-bit PCM. A
    // compression other than 7 is shown as Unknown with its number.
    texts.format = audio::FormatText(
        "Format: EA BNK section\r\nCompression: %s (%u)\r\nChannels: %u %s\r\nSample Rate: %lu Hz\r\n"
        "Resolution: %u-bit",
        h->compression == kEaAdpcmCompression ? "EA ADPCM" : "Unknown", unsigned(h->compression),
        unsigned(h->channels), audio::ChannelWord(h->channels), static_cast<unsigned long>(h->sample_rate), 16u);
    return texts;
  }
};

}  // namespace kvl::bnkdec

// The exported entry point; it hands the host the descriptor built from BnkFormat's static
// functions.
extern "C" AudioFilePlugin* WINAPI GetAudioFilePlugin() {
  return &kvl::audio::AudioPlugin<kvl::bnkdec::BnkFormat>::Descriptor();
}
