// The BLBSFX plug-in: BLB sounds, headerless 16-bit PCM or DW ADPCM at
// 22050 Hz, accepted only as items of the "BLB" resource plug-in, whose data
// string gives the file type and the shift; seekable; no options, no
// scanning.
#include "plugins/audio/blbsfxdec/blb_sound.h"
#include "plugins/audio/blbsfxdec/blbsfxdec_resources.h"
#include "plugins/audio/frame/audio_plugin.h"
#include "plugins/audio/frame/global_buffer.h"
#include "plugins/audio/frame/info_texts.h"

namespace kvl::blbsfxdec {

namespace {

using audio::ByteSource;

// The filter's extensions .07 and .08 match the two type numbers BlbItemShift accepts.
const audio::PluginTable kTable = {
    .description = "OWZ BLBSFX Audio File Decoder",
    .version = "v1.00",
    .filter = "BLB SFX Audio Files (*.07;*.08)\0*.07;*.08\0",
    .type_name = "BLBSFX",
    .ids = {},
    .probe_text = nullptr,
    .probe_accepted_text = nullptr,
};

// The hooks decide from the item's resource type and data string, never from the bytes. Open,
// TimeMs, Accepts and Describe therefore agree on which items are BLB sounds.
std::optional<uint8_t> ItemShift(const audio::ItemInfo& item) {
  return BlbItemShift(item.resource_type, item.resource_data_string);
}

}  // namespace

struct BlbSfxFormat {
  using State = BlbDecodeState;

  static const audio::PluginTable& Table() { return kTable; }

  static unsigned Open(audio::OpenCall<State>& call) {
    // A stream without a playlist node has no data string to read, so it fails without an error
    // code.
    if (!call.Item().has_node) return audio::kOpenFailsQuietly;
    std::optional<uint8_t> shift = ItemShift(call.Item());
    if (!shift) return IDS_NOT_BLBSFX;
    State* state = call.NewState();
    if (state == nullptr) return IDS_NO_STATE_MEMORY;
    uint8_t* input = nullptr;
    if (IsBlbCompressed(*shift)) {
      // Only DW ADPCM items get the code buffer; PCM items keep input null. Release hands input to
      // FreeGlobalBuffer in both cases.
      input = static_cast<uint8_t*>(kvl::platform::AllocShared(kBlbInputBufferSize));
      if (input == nullptr) return IDS_NO_BUFFER_MEMORY;  // the frame frees the state
    }
    StartBlbDecode(*state, *shift, input, call.Source());
    // The format is read back from the state that StartBlbDecode filled: 22050 Hz, one channel, 16
    // bits.
    call.format = {state->sample_rate, state->channels, state->bits};
    return 0;
  }

  static bool Release(State& state) { return audio::FreeGlobalBuffer(state.input); }

  static uint32_t Decode(State& state, ByteSource& source, uint8_t* buffer, uint32_t size) {
    return DecodeBlb(state, source, buffer, size);
  }

  static void Seek(State& state, ByteSource& source, uint32_t ms) { SeekBlb(state, source, ms); }

  static uint32_t TimeMs(ByteSource& source, const audio::ItemInfo& item) {
    std::optional<uint8_t> shift = ItemShift(item);
    // The length comes from the stream size alone. An item that fails the test gives kUnknown.
    return shift ? BlbTimeMs(source.Size(), *shift) : common::kUnknown;
  }

  static bool Accepts(ByteSource&, const audio::ItemInfo& item) { return ItemShift(item).has_value(); }

  static std::optional<audio::InfoBoxTexts> Describe(ByteSource&, const audio::ItemInfo& item) {
    std::optional<uint8_t> shift = ItemShift(item);
    if (!shift) return std::nullopt;
    audio::InfoBoxTexts texts;
    // Channels, rate and resolution are constants here and match what StartBlbDecode sets. The
    // shift prints as two hex digits, so kBlbUncompressed shows as 0xFF.
    texts.format = audio::FormatText(
        "Compression: %s\r\nShift: 0x%02X\r\nChannels: %u %s\r\nSample Rate: %lu Hz\r\nResolution: %u-bit",
        IsBlbCompressed(*shift) ? "DW ADPCM" : "None", unsigned(*shift), 1u, audio::ChannelWord(1),
        static_cast<unsigned long>(kBlbSampleRate), 16u);
    return texts;
  }
};

}  // namespace kvl::blbsfxdec

// This is the exported entry the host calls. AudioPlugin builds the descriptor around
// BlbSfxFormat's static hooks.
extern "C" AudioFilePlugin* WINAPI GetAudioFilePlugin() {
  return &kvl::audio::AudioPlugin<kvl::blbsfxdec::BlbSfxFormat>::Descriptor();
}
