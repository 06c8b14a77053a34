// The audio plug-in frame: the descriptor and every slot of an audio
// plug-in, written once. A plug-in supplies its format as a class with
//
//   using State = ...;                      plain per-stream record (zero-filled)
//   static const PluginTable& Table();      texts, ID strings, probe and dialog texts
//   static unsigned Open(OpenCall<State>&); 0, the id of its error message, or
//                                           kOpenFailsQuietly (no error code)
//   static bool Release(State&);            frees what the state holds; false when a free fails
//   static uint32_t Decode(State&, ByteSource&, uint8_t* buffer, uint32_t size);
//   static uint32_t TimeMs(ByteSource&[, const ItemInfo&]);   GetTime; -1 when unknown
//   static std::optional<InfoBoxTexts> Describe(ByteSource&[, const ItemInfo&]);
//
// ProbeFile, one of (the first found is used; none: ProbeFile returns null):
//
//   static std::optional<ItemStrings> ProbeWhole(ByteSource&, const ItemInfo&);
//                                           the whole stream is an item, with these texts
//   static bool Accepts(ByteSource&[, const ItemInfo&]);     the whole stream is an item
//
// ProbeAt, one of (none: the slot is absent):
//
//   static std::optional<FoundItem> ProbeItem(ProbeCall&, [ProbeState&,] DWORD idIndex, DWORD offset);
//                                           the whole result: range, next offset, texts
//   static std::optional<uint32_t> ProbeLength(ProbeCall&, DWORD idIndex, DWORD offset);
//                                           the length of the item at offset
//
// and, where it has them:
//
//   using ProbeState = ...;                 kept by the frame across ProbeAt calls
//   static OptionsView Options();           options: Init loads, Config, Shutdown saves
//   static void OptionsChanged(AudioFilePlugin&);  after Init's loading and Config's OK
//   static void Seek(State&, ByteSource&, uint32_t ms);   the SeekTime slot
//   static bool AcceptsIdIndex(DWORD);      ProbeAt's index check, before any message
//   static constexpr InfoBoxControls kInfoBoxControls;    other InfoBox control ids
//
// The optional ItemInfo parameters give the node's texts and the resource
// plug-in's type name. The plug-in exports AudioPlugin<Format>::Descriptor()
// as _GetAudioFilePlugin@0 (GetAudioFilePlugin outside Windows).
//
// Config, About and InfoBox show windows: they are built for Windows only,
// and elsewhere those slots stay null.
#pragma once

#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <type_traits>

#include "platform/last_error.h"
#include "platform/library.h"
#include "platform/memory.h"
#include "plugin/kvl_plugin.h"
#include "plugins/audio/frame/host_byte_source.h"
#include "plugins/audio/frame/info_box.h"
#include "plugins/audio/frame/item_info.h"
#include "plugins/common/mul_div.h"
#include "plugins/audio/frame/node_item.h"
#include "plugins/common/plugin_options.h"
#include "plugins/audio/frame/probe_call.h"
#include "plugins/common/slot_guard.h"
#ifdef _WIN32
#include "plugins/common/config_dialog.h"
#include "plugins/common/dialogs.h"
#endif

namespace kvl::audio {

// The descriptor texts and the probing texts of one library.
struct PluginTable {
  const char* description;           // also the INI section of the options
  const char* version;
  const char* filter;                // pairs of texts ended by an empty text
  const char* type_name;
  std::span<const IdStringEntry> ids;
  const char* probe_text;            // sent when ProbeAt starts
  const char* probe_accepted_text;   // sent when ProbeAt accepts
  int config_defaults_button = 0;    // id of "&Defaults" in "Config"; 0 for none
  const char* info_refusal = nullptr;  // InfoBox warning for an item not of the format
                                       // ("%s": the type name); null: "This is not %s file."
  const char* about_lines = nullptr;   // further About credits lines
  int about_text_resource = 0;         // "TEXT" resource shown in the About box; 0 for none
};

// Whether the host can play and convert PCM of this format: a rate and a
// channel count, and whole bytes of 8 to 32 bits per sample. Open refuses
// an item whose header yields anything else as not of the format.
inline bool UsablePcmFormat(uint32_t rate, uint16_t channels, uint16_t bits) {
  return rate != 0 && channels != 0 && bits != 0 && bits <= 32 && bits % 8 == 0;
}

// Open's result for a failure that sets no plug-in error code.
inline constexpr unsigned kOpenFailsQuietly = ~0u;
// The message id, in every library, of "This file is not a valid ... file.".
inline constexpr unsigned kNotOfFormat = 1;

// The PCM format Decode delivers.
struct PcmFormat {
  uint32_t sample_rate = 0;
  uint16_t channels = 0;
  uint16_t bits = 0;
};

// One call of Open: the stream, its bytes, and what the format reports.
template <class State>
class OpenCall {
 public:
  OpenCall(AudioFilePlugin& plugin, NodeStream* stream, AudioSeekTimeSlot seekSlot)
      : source_(*plugin.HostStreams, stream),
        item_(ItemInfoOf(stream)),
        plugin_(plugin),
        stream_(stream),
        seekSlot_(seekSlot) {}

  HostByteSource& Source() { return source_; }
  // The node's texts and the resource's type name.
  const ItemInfo& Item() const { return item_; }

  // Allocates the zero-filled state from the global heap and stores it in
  // the stream; null when it cannot be allocated. On a failed Open the frame
  // releases and frees it again.
  State* NewState() {
    void* memory = kvl::platform::AllocShared(sizeof(State));
    if (memory == nullptr) return nullptr;
    stream_->DecoderState = memory;
    return new (memory) State();
  }

  // Switches the library's SeekTime slot on or off (it is shared by every
  // stream of the library).
  void SetSeekable(bool seekable) { plugin_.SeekTime = seekable ? seekSlot_ : nullptr; }

  PcmFormat format;

 private:
  HostByteSource source_;
  ItemInfo item_;
  AudioFilePlugin& plugin_;
  NodeStream* stream_;
  AudioSeekTimeSlot seekSlot_;
};

// The ProbeState of a format that keeps one (an empty record otherwise).
template <class Format>
struct ProbeStateHolder {
  struct None {};
  using Type = None;
};
template <class Format>
  requires requires { typename Format::ProbeState; }
struct ProbeStateHolder<Format> {
  using Type = typename Format::ProbeState;
};
template <class Format>
using ProbeStateOf = typename ProbeStateHolder<Format>::Type;

template <class Format>
class AudioPlugin {
 public:
  using State = typename Format::State;
  static_assert(std::is_trivially_copyable_v<State> && std::is_trivially_destructible_v<State>,
                "the decoder state lives in zero-filled global memory");

  static AudioFilePlugin& Descriptor() {
    static AudioFilePlugin descriptor = MakeDescriptor();
    return descriptor;
  }

 private:
  static constexpr bool kHasOptions = requires { Format::Options(); };
  static constexpr bool kSeeks = requires(State& s, ByteSource& b) { Format::Seek(s, b, 0u); };
  static constexpr bool kHasProbeState = requires { typename Format::ProbeState; };
  static constexpr bool kProbesItems = requires(ProbeCall& c) { Format::ProbeItem(c, DWORD(0), DWORD(0)); } ||
                                       requires(ProbeCall& c, ProbeStateOf<Format>& p) {
                                         Format::ProbeItem(c, p, DWORD(0), DWORD(0));
                                       };
  static constexpr bool kProbesLengths = requires(ProbeCall& c) { Format::ProbeLength(c, DWORD(0), DWORD(0)); };
  static constexpr bool kProbesAt = kProbesItems || kProbesLengths;

  static uint32_t TimeOf(ByteSource& source, const ItemInfo& item) {
    if constexpr (requires { Format::TimeMs(source, item); }) {
      return Format::TimeMs(source, item);
    } else {
      return Format::TimeMs(source);
    }
  }

  static std::optional<InfoBoxTexts> DescribeOf(ByteSource& source, const ItemInfo& item) {
    if constexpr (requires { Format::Describe(source, item); }) {
      return Format::Describe(source, item);
    } else {
      return Format::Describe(source);
    }
  }

  static std::optional<ItemStrings> ProbeWholeOf(ByteSource& source, const ItemInfo& item) {
    if constexpr (requires { Format::ProbeWhole(source, item); }) {
      return Format::ProbeWhole(source, item);
    } else if constexpr (requires { Format::Accepts(source, item); }) {
      if (!Format::Accepts(source, item)) return std::nullopt;
      return ItemStrings{};
    } else if constexpr (requires { Format::Accepts(source); }) {
      if (!Format::Accepts(source)) return std::nullopt;
      return ItemStrings{};
    } else {
      return std::nullopt;
    }
  }

  static std::optional<FoundItem> ProbeItemOf(ProbeCall& call, DWORD idIndex, DWORD offset) {
    if constexpr (kHasProbeState && kProbesItems) {
      static typename Format::ProbeState state{};
      return Format::ProbeItem(call, state, idIndex, offset);
    } else if constexpr (kProbesItems) {
      return Format::ProbeItem(call, idIndex, offset);
    } else if constexpr (kProbesLengths) {
      std::optional<uint32_t> length = Format::ProbeLength(call, idIndex, offset);
      if (!length) return std::nullopt;
      return FoundItem{offset, *length, std::nullopt, {}};
    } else {
      return std::nullopt;
    }
  }

  static void AfterOptionsChanged() {
    if constexpr (requires(AudioFilePlugin& d) { Format::OptionsChanged(d); }) Format::OptionsChanged(Descriptor());
  }

  static AudioFilePlugin MakeDescriptor() {
    const PluginTable& t = Format::Table();
    AudioFilePlugin d{};
    d.Version = KVL_INTERFACE_VERSION;
    d.Flags = KVL_FLAG_SPECIFIC;
    d.Description = t.description;
    d.VersionText = t.version;
    d.Filter = t.filter;
    d.TypeName = t.type_name;
    d.IdCount = static_cast<DWORD>(t.ids.size());
    d.IdTable = t.ids.empty() ? nullptr : t.ids.data();
#ifdef _WIN32
    d.About = About;
    d.InfoBox = InfoBox;
#endif
    d.Init = Init;
    d.Open = Open;
    d.Close = Close;
    d.Decode = Decode;
    if constexpr (kProbesAt) d.ProbeAt = ProbeAt;
    d.ProbeFile = ProbeFile;
    d.GetTime = GetTime;
    if constexpr (kHasOptions) {
#ifdef _WIN32
      d.Config = Config;
#endif
      d.Shutdown = Shutdown;
    }
    if constexpr (kSeeks) d.SeekTime = SeekTime;
    return d;
  }

  static const HostStreamTable* Streams() { return Descriptor().HostStreams; }
  static State* StateOf(NodeStream* stream) { return static_cast<State*>(stream->DecoderState); }

  static int WINAPI Init() try {
    AudioFilePlugin& d = Descriptor();
    kvl::platform::SkipThreadNotifications(d.Instance);
    if constexpr (kHasOptions) LoadOptions(Format::Options(), d.IniPath, d.Description);
    AfterOptionsChanged();
    return 1;
  } catch (...) {
    return 0;
  }

  static int WINAPI Shutdown() try {
    if constexpr (kHasOptions) SaveOptions(Format::Options(), Descriptor().IniPath, Descriptor().Description);
    return 1;
  } catch (...) {
    return 0;
  }

#ifdef _WIN32
  static int WINAPI Config(HWND owner) try {
    if constexpr (kHasOptions) {
      int result =
          ShowConfigDialog(Descriptor().Instance, owner, Format::Options(), Format::Table().config_defaults_button);
      if (result == 1) AfterOptionsChanged();
      return result;
    }
    return 0;
  } catch (...) {
    return 0;
  }

  static int WINAPI About(HWND owner) try {
    AudioFilePlugin& d = Descriptor();
    const PluginTable& t = Format::Table();
    return common::ShowAboutDialog(d.Instance, owner,
                                  {d.Description, d.VersionText, t.about_lines, t.about_text_resource});
  } catch (...) {
    return 0;
  }

  static void WINAPI InfoBox(PlaylistNode* node, HWND owner) try {
    InfoBoxFormat format{DescribeOf, TimeOf, Format::Table().info_refusal};
    if constexpr (requires { Format::kInfoBoxControls; }) format.controls = Format::kInfoBoxControls;
    ShowInfoBox(Descriptor(), node, owner, format);
  } catch (...) {
  }

#endif

  // Releases and frees the state of a stream whose Open failed.
  static void DiscardState(NodeStream* stream) {
    State* state = StateOf(stream);
    if (state == nullptr) return;
    Format::Release(*state);
    kvl::platform::FreeShared(state);
    stream->DecoderState = nullptr;
  }

  static BOOL WINAPI Open(NodeStream* stream, DWORD* rate, WORD* channels, WORD* bits) try {
    if (stream == nullptr || Streams() == nullptr) return FALSE;
    OpenCall<State> call(Descriptor(), stream, kSeeks ? SeekTime : nullptr);
    unsigned error = Format::Open(call);
    if (error == 0 && !UsablePcmFormat(call.format.sample_rate, call.format.channels, call.format.bits)) {
      error = kNotOfFormat;
    }
    if (error != 0) {
      DiscardState(stream);
      if (error != kOpenFailsQuietly) kvl::platform::SetLastErrorCode(KVL_PLUGIN_ERROR(error));
      return FALSE;
    }
    if (rate != nullptr) *rate = call.format.sample_rate;
    if (channels != nullptr) *channels = call.format.channels;
    if (bits != nullptr) *bits = call.format.bits;
    return TRUE;
  } catch (...) {
    try {
      DiscardState(stream);
    } catch (...) {
    }
    common::SetErrorOfCurrentException();
    return FALSE;
  }

  static BOOL WINAPI Close(NodeStream* stream) try {
    if (stream == nullptr || stream->DecoderState == nullptr) return TRUE;
    if (!Format::Release(*StateOf(stream))) return FALSE;
    if (!kvl::platform::FreeShared(stream->DecoderState)) return FALSE;
    stream->DecoderState = nullptr;
    return TRUE;
  } catch (...) {
    common::SetErrorOfCurrentException();
    return FALSE;
  }

  static DWORD WINAPI Decode(NodeStream* stream, BYTE* buffer, DWORD size, LONG* position) try {
    if (position != nullptr) *position = -1;
    if (stream == nullptr || stream->DecoderState == nullptr || buffer == nullptr || Streams() == nullptr) return 0;
    HostByteSource source(*Streams(), stream);
    return Format::Decode(*StateOf(stream), source, buffer, size);
  } catch (...) {
    return 0;
  }

  static void WINAPI SeekTime(NodeStream* stream, DWORD milliseconds) try {
    if constexpr (kSeeks) {
      if (stream == nullptr || stream->DecoderState == nullptr || Streams() == nullptr) return;
      HostByteSource source(*Streams(), stream);
      Format::Seek(*StateOf(stream), source, milliseconds);
    }
  } catch (...) {
  }

  static LONG WINAPI GetTime(PlaylistNode* node) try {
    const HostStreamTable* streams = Streams();
    if (node == nullptr || streams == nullptr) return -1;
    OpenedNodeStream stream(*streams, node);
    if (stream.Get() == nullptr) return -1;
    HostByteSource source(*streams, stream.Get());
    return static_cast<LONG>(common::ClampTimeMs(TimeOf(source, ItemInfoOf(stream.Get()))));
  } catch (...) {
    return -1;
  }

  static PlaylistNode* WINAPI ProbeFile(NodeStream* stream, const char* resourceName, const char* dataString) try {
    if (stream == nullptr || Streams() == nullptr) return nullptr;
    HostByteSource source(*Streams(), stream);
    std::optional<ItemStrings> strings = ProbeWholeOf(source, ProbedItemInfo(stream, resourceName, dataString));
    if (!strings) return nullptr;
    PlaylistNode* node = NewItemNode(0, source.Size());
    if (node != nullptr) StoreItemStrings(*node, *strings);
    return node;
  } catch (...) {
    return nullptr;
  }

  static PlaylistNode* WINAPI ProbeAt(HWND progress, ResourceHandle* resource, DWORD idIndex, DWORD offset,
                                      DWORD* nextOffset) try {
    if (resource == nullptr || resource->Plugin == nullptr || Streams() == nullptr) return nullptr;
    if constexpr (requires { Format::AcceptsIdIndex(idIndex); }) {
      if (!Format::AcceptsIdIndex(idIndex)) return nullptr;
    }
    const PluginTable& t = Format::Table();
    ProbeCall call(progress, resource, *Streams());
    call.Status(t.probe_text);
    std::optional<FoundItem> item = ProbeItemOf(call, idIndex, offset);
    if (!item || call.SeekFailed()) return nullptr;
    // An item that would end beyond 4 GB cannot be addressed, and the
    // scanner must never be sent back to the ID string or before it.
    uint64_t end = uint64_t(item->start) + item->length;
    uint64_t next = item->next_offset ? *item->next_offset : end;
    if (end > common::kUnknown || next <= offset) return nullptr;
    call.Status(t.probe_accepted_text);
    PlaylistNode* node = NewItemNode(item->start, item->length);
    if (node == nullptr) return nullptr;
    StoreItemStrings(*node, item->strings);
    if (nextOffset != nullptr) *nextOffset = static_cast<DWORD>(next);
    return node;
  } catch (...) {
    return nullptr;
  }
};

}  // namespace kvl::audio
