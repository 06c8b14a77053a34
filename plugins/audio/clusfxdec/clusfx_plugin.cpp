// The CLUSFX plug-in: CLU sounds (CLU ADPCM to 16-bit mono at 22050 Hz),
// recognised by the ".CLUSFX" extension of their names; no options, no
// scanning, no seeking.
#include "plugins/audio/clusfxdec/clu_sound.h"
#include "plugins/audio/clusfxdec/clusfxdec_resources.h"
#include "plugins/audio/frame/audio_plugin.h"
#include "plugins/audio/frame/global_buffer.h"
#include "plugins/audio/frame/info_texts.h"

namespace kvl::clusfxdec {

namespace {

using audio::ByteSource;

// The table has no ids and no probe texts, so scanning never finds items by content; items are
// taken only through the name test.
const audio::PluginTable kTable = {
    .description = "OWZ CLUSFX Audio File Decoder",
    .version = "v0.80",
    .filter = "Revolution Cluster SFX Audio Files (*.CLUSFX)\0*.clusfx\0",
    .type_name = "CLUSFX",
    .ids = {},
    .probe_text = nullptr,
    .probe_accepted_text = nullptr,
};

// The resource's data string is tried before its name, as in IsCluSfxName.
bool HasCluSfxName(const audio::ItemInfo& item) { return IsCluSfxName(item.resource_data_string, item.resource_name); }

}  // namespace

struct CluSfxFormat {
  using State = CluDecodeState;

  static const audio::PluginTable& Table() { return kTable; }

  // Checks run in a fixed order, and each failure returns its own message id: the name, then at
  // least 2 bytes for the predictor, then the state record, then the input buffer.
  static unsigned Open(audio::OpenCall<State>& call) {
    if (!HasCluSfxName(call.Item())) return IDS_NOT_CLUSFX;
    int16_t predictor = 0;
    if (!ReadCluPredictor(call.Source(), predictor)) return IDS_NO_PREDICTOR;
    State* state = call.NewState();
    if (state == nullptr) return IDS_NO_STATE_MEMORY;
    auto* input = static_cast<uint8_t*>(kvl::platform::AllocShared(kCluInputBufferSize));
    if (input == nullptr) return IDS_NO_BUFFER_MEMORY;  // the frame frees the state
    StartCluDecode(*state, predictor, input);
    // The format comes from the record StartCluDecode has just filled, so it is always 22050 Hz, 1
    // channel and 16 bits.
    call.format = {state->sample_rate, state->channels, state->bits};
    return 0;
  }

  // Releasing the record frees only its input buffer; the frame owns the record itself.
  static bool Release(State& state) { return audio::FreeGlobalBuffer(state.input); }

  static uint32_t Decode(State& state, ByteSource& source, uint8_t* buffer, uint32_t size) {
    return DecodeClu(state, source, buffer, size);
  }

  // Depends only on the item size, so a 1-byte item reports -1 even though Open would refuse it.
  static uint32_t TimeMs(ByteSource& source) { return CluTimeMs(source.Size()); }

  // Items too short for the predictor cannot be opened and are not taken.
  static bool Accepts(ByteSource& source, const audio::ItemInfo& item) {
    return HasCluSfxName(item) && IsCluItemSize(source.Size());
  }

  // The texts are fixed and the source is never read; only the name test decides whether there is
  // anything to describe.
  static std::optional<audio::InfoBoxTexts> Describe(ByteSource&, const audio::ItemInfo& item) {
    if (!HasCluSfxName(item)) return std::nullopt;
    audio::InfoBoxTexts texts;
    texts.format = audio::FormatText("Format: CLU ADPCM\r\nChannels: %u %s\r\nSample Rate: %lu Hz\r\nResolution: %u-bit",
                                     1u, audio::ChannelWord(1), static_cast<unsigned long>(kCluSampleRate), 16u);
    return texts;
  }
};

}  // namespace kvl::clusfxdec

// The host's entry point returns the descriptor that the frame template builds from CluSfxFormat.
extern "C" AudioFilePlugin* WINAPI GetAudioFilePlugin() {
  return &kvl::audio::AudioPlugin<kvl::clusfxdec::CluSfxFormat>::Descriptor();
}
