// The VOC plug-in: Creative Labs voice files, whole or embedded, played as
// 8- or 16-bit PCM at the rate of the first sound block. No options.
#include "plugins/audio/frame/audio_plugin.h"
#include "plugins/audio/frame/info_texts.h"
#include "plugins/audio/frame/probe_walk_observer.h"
#include "plugins/audio/vocdec/voc_decoder.h"
#include "plugins/audio/vocdec/vocdec_resources.h"

namespace kvl::vocdec {

namespace {

using audio::ByteSource;

// The single ID string: the VOC signature with its sizeof as the length.
const IdStringEntry kIds[] = {{sizeof kVocSignature, kVocSignature}};

// Descriptor data the host reads. The filter holds a description and a pattern separated by a NUL,
// with the literal's own NUL ending the list.
const audio::PluginTable kTable = {
    .description = "OWZ VOC Audio File Plug-In",
    .version = "v0.91",
    .filter = "Creative Labs Voice Files (*.VOC)\0*.voc\0",
    .type_name = "VOC",
    .ids = kIds,
    .probe_text = "Verifying VOC blocks chain...",
    .probe_accepted_text = "VOC file correct.",
    .about_text_resource = IDR_VOC_CREDITS,
};

}  // namespace

// Policy type for AudioPlugin: each static member answers one host entry point, with
// VocDecodeState as the per-stream state.
struct VocFormat {
  using State = VocDecodeState;

  static const audio::PluginTable& Table() { return kTable; }

  // Returns 0 on success, or a resource string ID naming the refusal.
  static unsigned Open(audio::OpenCall<State>& call) {
    ByteSource& source = call.Source();
    std::optional<VocHeader> header = ReadVocHeader(source);
    if (!header) return IDS_NOT_VOC;
    VocSummary summary;
    VocBlockList list;
    // Chain errors go back to the host unchanged.
    if (VocChainError error = ReadVocChain(source, *header, summary, &list); error != kVocChainOk) return error;
    // The list is freed on each refusal made before a state exists to own it.
    if (summary.packing != 0 || summary.frame_size == 0) {
      FreeVocBlocks(list);
      return IDS_NOT_8_BIT;
    }
    State* state = call.NewState();
    if (state == nullptr) {
      FreeVocBlocks(list);
      return IDS_NO_STATE_MEMORY;
    }
    // The conversion pointer is filled in afterwards because the buffer is allocated separately,
    // through the shared allocator that Release frees.
    StartVocDecode(*state, summary, list, nullptr);
    state->conversion = static_cast<uint8_t*>(kvl::platform::AllocShared(kVocConversionBufferSize));
    if (state->conversion == nullptr) return IDS_NO_RESAMPLING_BUFFER;
    // The reported format is the first sound block's, which DecodeVoc keeps as its output rate.
    call.format = {summary.rate, summary.channels, summary.bits};
    return 0;
  }

  static bool Release(State& state) {
    FreeVocBlocks(state.list);
    // Returns false only when freeing the buffer fails; the pointer is cleared just on success.
    if (state.conversion != nullptr && !kvl::platform::FreeShared(state.conversion)) return false;
    state.conversion = nullptr;
    return true;
  }

  static uint32_t Decode(State& state, ByteSource& source, uint8_t* buffer, uint32_t size) {
    return DecodeVoc(state, source, buffer, size);
  }

  static void Seek(State& state, ByteSource& source, uint32_t ms) { SeekVoc(state, source, ms); }

  static uint32_t TimeMs(ByteSource& source) {
    std::optional<VocHeader> header = ReadVocHeader(source);
    VocSummary summary;
    // The chain is read without keeping a list (nullptr); any failure reports an unknown time.
    if (!header || ReadVocChain(source, *header, summary, nullptr) != kVocChainOk) return common::kUnknown;
    return summary.time_ms;
  }

  static bool Accepts(ByteSource& source) { return ReadVocHeader(source).has_value(); }

  // Walks one item from offset over the whole host source, with the observer passing progress to
  // the host. A missing terminator is only reported as status; the length found is still returned.
  static std::optional<uint32_t> ProbeLength(audio::ProbeCall& call, DWORD /*index*/, DWORD offset) {
    audio::HostByteSource whole = call.Whole();
    audio::ProbeWalkObserver observer(call, true);
    bool no_terminator = false;
    std::optional<uint32_t> length = WalkVocItem(whole, offset, &observer, no_terminator);
    if (no_terminator) call.Status("No VOC terminator.");
    return length;
  }

  static std::optional<audio::InfoBoxTexts> Describe(ByteSource& source) {
    std::optional<VocHeader> header = ReadVocHeader(source);
    if (!header) return std::nullopt;
    audio::InfoBoxTexts texts;
    VocSummary s;
    if (ReadVocChain(source, *header, s, nullptr) != kVocChainOk) {
      // The %s is left in place for the caller to fill.
      texts.refusal = "Incorrect %s file.";
      return texts;
    }
    texts.format = audio::FormatText(
        "Format: %s (%u)\r\nVersion: %u.%u\r\nChannels: %u %s\r\nSample Rate: %lu Hz\r\nResolution: %u-bit",
        VocPackingName(s.packing), unsigned(s.packing), unsigned(header->major), unsigned(header->minor),
        unsigned(s.channels), audio::ChannelWord(s.channels), static_cast<unsigned long>(s.rate), unsigned(s.bits));
    return texts;
  }
};

}  // namespace kvl::vocdec

// Exported entry point: the host gets the descriptor built from VocFormat.
extern "C" AudioFilePlugin* WINAPI GetAudioFilePlugin() {
  return &kvl::audio::AudioPlugin<kvl::vocdec::VocFormat>::Descriptor();
}
