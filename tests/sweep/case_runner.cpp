#include "tests/sweep/case_runner.h"

#include <cstdio>
#include <cstring>

#include "host/plugins/node_opening.h"
#include "host/plugins/node_stream.h"
#include "host/plugins/probe_rounds.h"
#include "host/scanning/file_scanner.h"

namespace kvl::sweep {

namespace {

constexpr DWORD kDecodeBuffer = 16384;  // bytes per Decode call
constexpr DWORD kGuardBytes = 64;       // checked after every call
constexpr BYTE kGuard = 0xA5;
constexpr uint64_t kDecodeLimit = 64u << 20;  // enough for any seed item
constexpr size_t kItemsDecoded = 24;         // per case; the rest are only counted

bool IsSpecific(DWORD flags) { return (flags & KVL_FLAG_SPECIFIC) != 0; }

std::string Described(const char* what, const PlaylistNode* node) {
  char text[400];
  std::snprintf(text, sizeof text, "%s (%s item, %s %s, start %lu, length %lu)", what, node->AudioType,
                node->ResourceType, node->ResourceDataString, static_cast<unsigned long>(node->Start),
                static_cast<unsigned long>(node->Length));
  return text;
}

// Owns the nodes the plug-ins handed over.
class Nodes {
 public:
  ~Nodes() {
    for (PlaylistNode* node : nodes_) GlobalFree(node);
  }
  host::NodeSink Sink(const host::PluginManager& plugins) {
    return [this, &plugins](PlaylistNode* node) {
      host::BindNodePlugins(plugins, node);
      nodes_.push_back(node);
    };
  }
  const std::vector<PlaylistNode*>& All() const { return nodes_; }

 private:
  std::vector<PlaylistNode*> nodes_;
};

bool UsableFormat(DWORD rate, WORD channels, WORD bits) {
  return rate != 0 && channels != 0 && (bits == 8 || bits == 16);
}

bool GuardIntact(const std::vector<BYTE>& buffer) {
  for (DWORD i = kDecodeBuffer; i < kDecodeBuffer + kGuardBytes; ++i) {
    if (buffer[i] != kGuard) return false;
  }
  return true;
}

}  // namespace

CaseRunner::CaseRunner(const host::PluginManager& plugins, DialogCapture& dialogs)
    : plugins_(plugins), dialogs_(dialogs) {
  for (host::PluginEntry* e = plugins.ResourcePlugins().Head; e != nullptr; e = e->Next) {
    if (!IsSpecific(e->Resource()->Flags)) plain_ = e->Resource();
  }
}

void CaseRunner::Run(const std::string& path, CaseResult& result) {
  const host::ProbeSettings every{true, true};
  Nodes found;
  host::ProbeProgress quietProbe;
  host::OfferFile(plugins_, every, path.c_str(), quietProbe, found.Sink(plugins_));
  scan::ScanProgress quietScan;
  scan::FileScanner scanner(plugins_, every, quietScan, found.Sink(plugins_));
  scanner.ScanFile(path.c_str());
  TakeOtherDialogs(result);

  for (host::PluginEntry* e = plugins_.ResourcePlugins().Head; e != nullptr; e = e->Next) {
    ListMembers(e->Resource(), path, result);
  }
  for (host::PluginEntry* e = plugins_.AudioPlugins().Head; e != nullptr; e = e->Next) {
    OpenDirectly(e->Audio(), path, result);
  }
  result.items += unsigned(found.All().size());
  for (size_t i = 0; i < found.All().size() && i < kItemsDecoded; ++i) {
    PlaylistNode* node = found.All()[i];
    if (node->AudioPlugin == nullptr || node->ResourcePlugin == nullptr) {
      result.faults.push_back(Described("item bound to no loaded plug-in", node));
      continue;
    }
    node->Time = node->AudioPlugin->GetTime != nullptr ? node->AudioPlugin->GetTime(node) : -1;
    ShowInfoBox(node, Decode(node, result), result);
  }
}

void CaseRunner::ListMembers(ResourceFilePlugin* resource, const std::string& path, CaseResult& result) {
  ArchiveEntry* chain = resource->ListEntries(path.c_str());
  TakeOtherDialogs(result);
  if (chain == nullptr) return;
  size_t read = 0;
  for (ArchiveEntry* e = chain; e != nullptr; e = e->Next) {
    if (std::memchr(e->Name, 0, sizeof e->Name) == nullptr) {
      result.faults.push_back(std::string(resource->TypeName) + " listed a member name without its end");
      break;
    }
    if (read++ < kItemsDecoded) ReadMember(resource, path, e->Name, result);
  }
  if (!resource->FreeEntries(chain)) result.faults.push_back(std::string(resource->TypeName) + " FreeEntries failed");
}

// Reads the whole member through its handle; the read checks see every
// piece, and the pieces must add up to the member's size.
void CaseRunner::ReadMember(ResourceFilePlugin* resource, const std::string& path, const char* name,
                            CaseResult& result) {
  ResourceHandle* handle = resource->Open(path.c_str(), name);
  if (handle == nullptr) return;
  DWORD size = resource->GetSize(handle);
  std::vector<BYTE> buffer(4096);
  uint64_t total = 0;
  DWORD got = 0;
  while (resource->Read(handle, buffer.data(), DWORD(buffer.size()), &got) && got != 0 && total <= size) total += got;
  if (total > size) {
    result.faults.push_back(std::string(resource->TypeName) + " member " + name + ": read " + std::to_string(total) +
                            " bytes of " + std::to_string(size));
  }
  if (resource->Seek(handle, 0, 2) != size) {
    result.faults.push_back(std::string(resource->TypeName) + " member " + name + ": its end is not its size");
  }
  if (!resource->Close(handle)) result.faults.push_back(std::string(resource->TypeName) + " Close failed");
}

// The node a playlist file would hold for the whole file and this plug-in,
// whether its probing accepts the file or not.
void CaseRunner::OpenDirectly(AudioFilePlugin* audio, const std::string& path, CaseResult& result) {
  if (plain_ == nullptr) return;
  auto* node = static_cast<PlaylistNode*>(GlobalAlloc(GPTR, sizeof(PlaylistNode)));
  host::CompleteProbedNode(node, audio->TypeName, plain_->TypeName, path.c_str(), "");
  node->AudioPlugin = audio;
  node->ResourcePlugin = plain_;
  node->Length = 0xFFFFFFFF;
  node->Time = -1;
  if (Decode(node, result)) ShowInfoBox(node, true, result);
  GlobalFree(node);
}

// Opens, decodes to the end and closes; true when Open accepted the item.
bool CaseRunner::Decode(PlaylistNode* node, CaseResult& result) {
  AudioFilePlugin* audio = node->AudioPlugin;
  NodeStream* stream = host::StreamOpenNode(node);
  if (stream == nullptr) return false;
  DWORD rate = 0;
  WORD channels = 0, bits = 0;
  if (!audio->Open(stream, &rate, &channels, &bits)) {
    if (stream->DecoderState != nullptr) result.faults.push_back(Described("failed Open left its state", node));
    host::StreamClose(stream);
    return false;
  }
  ++result.opened;
  std::vector<BYTE> buffer(kDecodeBuffer + kGuardBytes, kGuard);
  if (!UsableFormat(rate, channels, bits)) {
    result.faults.push_back(Described(("Open reported " + std::to_string(rate) + " Hz, " + std::to_string(channels) +
                                       " channels, " + std::to_string(bits) + " bits")
                                          .c_str(),
                                      node));
  } else {
    const DWORD frame = DWORD(channels) * bits / 8;
    uint64_t total = 0;
    auto decodeOnce = [&]() -> DWORD {
      LONG position = 0;
      DWORD n = audio->Decode(stream, buffer.data(), kDecodeBuffer, &position);
      if (n > kDecodeBuffer || !GuardIntact(buffer)) {
        result.faults.push_back(Described("Decode wrote past the buffer", node));
        return 0;
      }
      if (n % frame != 0) {
        result.faults.push_back(Described(("Decode returned " + std::to_string(n) + " bytes, not whole frames of " +
                                           std::to_string(frame))
                                              .c_str(),
                                          node));
        return 0;
      }
      return n;
    };
    for (DWORD n; total < kDecodeLimit && (n = decodeOnce()) != 0;) total += n;
    if (total != 0) ++result.decoded;
    if (audio->SeekTime != nullptr) {
      for (DWORD ms : {DWORD(0), DWORD(500), DWORD(0x7FFFFFFF)}) {
        audio->SeekTime(stream, ms);
        decodeOnce();
      }
    }
  }
  if (!audio->Close(stream)) result.faults.push_back(Described("Close failed", node));
  if (!host::StreamClose(stream)) result.faults.push_back(Described("the resource's Close failed", node));
  return true;
}

// The slot's texts through the frame's text path: one text, and when the
// plug-in's Open accepted the item, its fields rather than a warning.
void CaseRunner::ShowInfoBox(PlaylistNode* node, bool opened, CaseResult& result) {
  node->AudioPlugin->InfoBox(node, infoBoxes_.Owner());
  TakeOtherDialogs(result);
  std::vector<InfoBoxText> texts = infoBoxes_.Take();
  if (texts.size() != 1) {
    result.faults.push_back(Described(("InfoBox gave " + std::to_string(texts.size()) + " texts").c_str(), node));
    return;
  }
  if (opened && texts[0].warning) {
    result.faults.push_back(Described(("InfoBox refused an item Open accepted: " + texts[0].text).c_str(), node));
  }
  ++result.infoBoxes;
}

void CaseRunner::TakeOtherDialogs(CaseResult& result) {
  for (std::string& text : dialogs_.Take()) result.otherDialogs.push_back(std::move(text));
}

}  // namespace kvl::sweep
