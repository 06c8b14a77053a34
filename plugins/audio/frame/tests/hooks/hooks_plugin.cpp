// A plug-in that exists only to test the frame's optional hooks: choice and
// number options, a hook after the options change (it rewrites IdCount),
// ProbeAt with state kept between calls and a whole result, ProbeFile with
// texts, the node's texts in Open and Describe, a quiet Open failure, the
// InfoBox refusal texts and the About box's extra credits. Built a second
// time with HOOKS_WITHOUT_PROBE_AT: no ID strings and no ProbeAt.
//
// Its items: "HKB" + 0 starts a bank, "HKI" + 0 an item of the last bank.
// Decoding copies the item's bytes as 8-bit mono PCM at 8000 Hz.
#include <algorithm>
#include <cstring>
#include <string>

#include "plugins/audio/frame/audio_plugin.h"
#include "plugins/common/data_string.h"
#include "plugins/audio/frame/tests/hooks/hooks_resources.h"

namespace kvl::hooks {

namespace {

using audio::ByteSource;

enum HookOption { kDisableSearch, kStart, kCount };

constexpr common::OptionChoice kStarts[] = {{"A", IDC_HOOKS_START_A}, {"B", IDC_HOOKS_START_B}, {"C", IDC_HOOKS_START_C}};
constexpr common::OptionSpec kOptionSpecs[] = {
    {"DisableSearch", false, IDC_HOOKS_DISABLE_SEARCH},
    common::ChoiceOption("Start", kStarts, 2),
    common::NumberOption("Count", 5, 1, 9, IDC_HOOKS_COUNT),
};
common::OptionTable g_options(kOptionSpecs);

#ifdef HOOKS_WITHOUT_PROBE_AT
constexpr std::span<const IdStringEntry> kIds;
#else
const IdStringEntry kIds[] = {
    {4, reinterpret_cast<const BYTE*>("HKB")},
    {4, reinterpret_cast<const BYTE*>("HKI")},
};
#endif

const audio::PluginTable kTable = {
    .description = "OWZ HOOKS Audio File Decoder",
    .version = "v0.01",
    .filter = "Hook Test Files (*.HK)\0*.hk\0",
    .type_name = "HOOKS",
    .ids = kIds,
    .probe_text = "Verifying HOOKS file...",
    .probe_accepted_text = "HOOKS file correct.",
    .config_defaults_button = IDC_HOOKS_DEFAULTS,
    .info_refusal = "This is no %s file at all.",
    .about_lines = "Hook line one.\r\nHook line two.",
    .about_text_resource = 100,
};

struct BankMemory {
  bool known = false;
  uint32_t start = 0;
};

}  // namespace

struct HooksFormat {
  struct State {
    uint32_t remaining;
  };

  static const audio::PluginTable& Table() { return kTable; }
  static common::OptionsView Options() { return g_options.View(); }

  static void OptionsChanged(AudioFilePlugin& descriptor) {
    descriptor.IdCount = g_options[kDisableSearch] ? 0 : static_cast<DWORD>(std::size(kIds));
  }

  static unsigned Open(audio::OpenCall<State>& call) {
    if (!call.Item().has_node) return audio::kOpenFailsQuietly;
    if (call.Source().Size() == 0) return IDS_HOOKS_EMPTY;
    State* state = call.NewState();
    if (state == nullptr) return IDS_HOOKS_EMPTY;
    state->remaining = call.Source().Size();
    call.Source().SeekTo(0);
    call.format = {8000, 1, 8};
    return 0;
  }

  static bool Release(State&) { return true; }

  static uint32_t Decode(State& state, ByteSource& source, uint8_t* buffer, uint32_t size) {
    uint32_t got = source.Read(buffer, std::min(size, state.remaining));
    state.remaining -= got;
    return got;
  }

  static uint32_t TimeMs(ByteSource& source, const audio::ItemInfo& item) {
    // The data string can stand for the time, to show that the node reaches here.
    if (item.data_string[0] != '\0') return common::ParseHexNumber(item.data_string);
    return common::MulDivRound(source.Size(), 1000, 8000);
  }

  static std::optional<audio::ItemStrings> ProbeWhole(ByteSource& source, const audio::ItemInfo& item) {
    if (source.Size() == 0) return std::nullopt;
    return audio::ItemStrings{std::string(item.resource_type) + ":" + item.resource_data_string, "whole"};
  }

#ifndef HOOKS_WITHOUT_PROBE_AT
  using ProbeState = BankMemory;

  static std::optional<audio::FoundItem> ProbeItem(audio::ProbeCall& call, BankMemory& bank, DWORD index,
                                                   DWORD offset) {
    if (index == 0) {
      bank = {true, offset};
      return std::nullopt;
    }
    if (index != 1 || !bank.known || offset < bank.start) return std::nullopt;
    audio::FoundItem item;
    item.start = bank.start;
    item.length = call.ResourceSize() - bank.start;
    item.next_offset = offset + 4;
    item.strings.data_string = common::HexText(offset - bank.start);
    return item;
  }
#endif

  static std::optional<audio::InfoBoxTexts> Describe(ByteSource& source, const audio::ItemInfo& item) {
    uint8_t first = 0;
    if (!source.SeekTo(0) || source.Read(&first, 1) != 1) return std::nullopt;
    audio::InfoBoxTexts texts;
    if (first == 'X') {
      texts.refusal = "Broken %s file.";
      return texts;
    }
    texts.format = std::string("Data: ") + item.data_string + "\r\nResource: " + item.resource_type;
    return texts;
  }
};

}  // namespace kvl::hooks

extern "C" AudioFilePlugin* WINAPI GetAudioFilePlugin() {
  return &kvl::audio::AudioPlugin<kvl::hooks::HooksFormat>::Descriptor();
}
