// The MGI plug-in: Origin MGI audio, whole or embedded: sections of EA
// ADPCM and PCM found through a table that is searched for after the header
// (its position can be kept in the item's data string), decoded to 16-bit
// stereo at 22050 Hz, seekable to a section's start.
#include "plugins/audio/frame/audio_plugin.h"
#include "plugins/audio/frame/global_buffer.h"
#include "plugins/common/data_string.h"
#include "plugins/audio/frame/info_texts.h"
#include "plugins/audio/mgidec/mgi_decoder.h"
#include "plugins/audio/mgidec/mgidec_resources.h"

namespace kvl::mgidec {

namespace {

using audio::ByteSource;

// Indexes into g_options; the order must match kOptionSpecs.
enum MgiOption {
  kCheckUnknown1,
  kCheckUnknown2,
  kCheckSecNum,
  kCheckDataStart,
  kCheckSecIndices,
  kCheckLastSec,
  kStorePos,
  kCheckThoroughly,
  kUseClipping,
};

// Each entry gives the ini key, its default and the dialog check box that shows it.
constexpr common::OptionSpec kOptionSpecs[] = {
    {"CheckUnknown1", false, IDC_MGI_CHECK_UNKNOWN1},   {"CheckUnknown2", false, IDC_MGI_CHECK_UNKNOWN2},
    {"CheckSecNum", true, IDC_MGI_CHECK_SECTION_COUNT}, {"CheckDataStart", true, IDC_MGI_CHECK_DATA_START},
    {"CheckSecIndices", true, IDC_MGI_CHECK_INDICES},   {"CheckLastSec", true, IDC_MGI_CHECK_LAST_SECTION},
    {"StorePos", true, IDC_MGI_STORE_POSITION},         {"CheckThoroughly", true, IDC_MGI_CHECK_THOROUGHLY},
    {"UseClipping", true, IDC_MGI_USE_CLIPPING},
};
common::OptionTable g_options(kOptionSpecs);

const uint8_t kMagic[4] = {0x8F, 0xC2, 0x35, 0x3F};
// The tag the host matches at the start of an item: 4 bytes, the same as those ReadMgiHeader
// compares.
const IdStringEntry kIds[] = {{4, kMagic}};

// Names, file filter, item type, id table, the texts shown while probing and the Defaults button
// of the config dialog.
const audio::PluginTable kTable = {
    "OWZ MGI Audio File Decoder", "v0.80", "Origin Audio Files (*.MGI)\0*.mgi\0", "MGI", kIds,
    "Verifying MGI file...", "MGI file correct.", IDC_MGI_DEFAULTS,
};

// The order follows MgiChecks' fields: unknown1, unknown2, section_count, data_start, indices,
// last_section.
MgiChecks Checks() {
  return {g_options[kCheckUnknown1], g_options[kCheckUnknown2],   g_options[kCheckSecNum],
          g_options[kCheckDataStart], g_options[kCheckSecIndices], g_options[kCheckLastSec]};
}

// The table position remembered in the node (0: search).
uint32_t KnownTable(const audio::ItemInfo& item) {
  // A node's data string holds the table position in hex, as ProbeStrings wrote it; an empty or
  // zero value makes ReadMgiHeader search.
  return item.has_node ? common::ParseHexNumber(item.data_string) : 0;
}

// A header found by a fresh search, its descriptors checked only when the
// thorough verification is on.
std::optional<MgiHeader> ProbeHeader(ByteSource& source) {
  std::optional<MgiHeader> header = ReadMgiHeader(source, 0, Checks());
  // Without thorough checking only the header and the search are tested; the descriptors are read
  // later at Open.
  if (!header || !g_options[kCheckThoroughly]) return header;
  if (ReadMgiSections(source, *header, Checks(), nullptr, nullptr) != MgiTableResult::kAccepted) return std::nullopt;
  return header;
}

audio::ItemStrings ProbeStrings(const MgiHeader& header) {
  audio::ItemStrings strings;
  // With StorePos off the data string stays empty and every open searches again.
  if (g_options[kStorePos]) strings.data_string = common::HexText(header.table_position);
  return strings;
}

}  // namespace

struct MgiFormat {
  using State = MgiDecodeState;

  static const audio::PluginTable& Table() { return kTable; }
  static common::OptionsView Options() { return g_options.View(); }
  // kIds has a single entry, so only index 0 is accepted.
  static bool AcceptsIdIndex(DWORD index) { return index == 0; }

  static unsigned Open(audio::OpenCall<State>& call) {
    ByteSource& source = call.Source();
    std::optional<MgiHeader> header = ReadMgiHeader(source, KnownTable(call.Item()), Checks());
    if (!header) return IDS_NOT_MGI;
    MgiChecks checks = Checks();
    // Room for one 16-byte record per descriptor, end marker included: 3 descriptors need 48
    // bytes.
    uint64_t bytes = uint64_t(header->count) * sizeof(MgiSection);
    // The table must fit in the item before any memory is asked for, so a huge count read from the
    // file allocates nothing.
    bool fits = MgiTableFits(source, *header) && bytes <= 0x7FFFFFFF;
    auto* sections = fits ? static_cast<MgiSection*>(kvl::platform::AllocShared(size_t(bytes))) : nullptr;
    MgiTableResult table =
        sections != nullptr ? ReadMgiSections(source, *header, checks, sections, nullptr) : MgiTableResult::kUnreadable;
    if (table != MgiTableResult::kAccepted) {
      audio::FreeGlobalBuffer(sections);
      // Descriptors that fail a check mean the file is not MGI; unreadable ones, or a failed
      // allocation, give the missing-sections error.
      return table == MgiTableResult::kRejected ? IDS_NOT_MGI : IDS_NO_SECTIONS;
    }
    State* state = call.NewState();
    // Until the state holds the records, each failing path frees them here.
    if (state == nullptr) {
      audio::FreeGlobalBuffer(sections);
      return IDS_NO_STATE_MEMORY;
    }
    state->sections = sections;  // freed with the state from here on
    auto* data = static_cast<uint8_t*>(kvl::platform::AllocShared(kMgiDataBufferSize));
    if (data == nullptr) return IDS_NO_BUFFER_MEMORY;
    StartMgiDecode(*state, sections, header->count, data, source);
    // Always 22050 Hz, 2 channels, 16 bits, as StartMgiDecode set them.
    call.format = {state->sample_rate, state->channels, state->bits};
    return 0;
  }

  static bool Release(State& state) {
    // With &&, a failure to free the data buffer leaves the records unfreed and reports failure.
    return audio::FreeGlobalBuffer(state.data) && audio::FreeGlobalBuffer(state.sections);
  }

  static uint32_t Decode(State& state, ByteSource& source, uint8_t* buffer, uint32_t size) {
    // The clipping option is read on every call, so a change made in the dialog applies at once.
    return DecodeMgi(state, source, buffer, size, g_options[kUseClipping]);
  }

  static void Seek(State& state, ByteSource& source, uint32_t ms) { SeekMgi(state, source, ms); }

  static uint32_t TimeMs(ByteSource& source, const audio::ItemInfo& item) {
    // The length comes from the table alone: the decoded sizes of all descriptors summed, with
    // kUnknown when the header or the table is refused.
    std::optional<MgiHeader> header = ReadMgiHeader(source, KnownTable(item), Checks());
    uint64_t total = 0;
    if (!header || ReadMgiSections(source, *header, Checks(), nullptr, &total) != MgiTableResult::kAccepted) {
      return common::kUnknown;
    }
    return MgiTimeMs(total);
  }

  static std::optional<audio::ItemStrings> ProbeWhole(ByteSource& source, const audio::ItemInfo&) {
    std::optional<MgiHeader> header = ProbeHeader(source);
    if (!header) return std::nullopt;
    return ProbeStrings(*header);
  }

  static std::optional<audio::FoundItem> ProbeItem(audio::ProbeCall& call, DWORD /*index*/, DWORD offset) {
    uint32_t size = call.ResourceSize();
    // An offset at or past the resource's end finds nothing.
    if (offset >= size) return std::nullopt;
    // The window runs from the offset to the end of the resource, so table positions and the audio
    // end are relative to the item's start.
    audio::HostByteSource window = call.Window(offset, size - offset);
    std::optional<MgiHeader> header = ProbeHeader(window);
    if (!header) return std::nullopt;
    // The last descriptor's start, where the audio ends, becomes the item's length.
    std::optional<uint32_t> end = ReadMgiAudioEnd(window, *header);
    if (!end) return std::nullopt;
    return audio::FoundItem{offset, *end, std::nullopt, ProbeStrings(*header)};
  }

  static std::optional<audio::InfoBoxTexts> Describe(ByteSource& source, const audio::ItemInfo& item) {
    // Only the header is read; the sections amount shown is its descriptor count, end marker
    // included.
    std::optional<MgiHeader> header = ReadMgiHeader(source, KnownTable(item), Checks());
    if (!header) return std::nullopt;
    audio::InfoBoxTexts texts;
    texts.format = audio::FormatText(
        "Compression: EA ADPCM\r\nSections Amount: %lu\r\nChannels: %u %s\r\nSample Rate: %lu Hz\r\n"
        "Resolution: %u-bit",
        static_cast<unsigned long>(header->count), unsigned(kMgiChannels), audio::ChannelWord(kMgiChannels),
        static_cast<unsigned long>(kMgiSampleRate), unsigned(kMgiBits));
    return texts;
  }
};

}  // namespace kvl::mgidec

extern "C" AudioFilePlugin* WINAPI GetAudioFilePlugin() {
  // The host's entry point: the shared plug-in frame built over MgiFormat.
  return &kvl::audio::AudioPlugin<kvl::mgidec::MgiFormat>::Descriptor();
}
