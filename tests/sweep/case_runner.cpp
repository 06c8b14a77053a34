#include "tests/sweep/case_runner.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <tuple>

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

template <size_t N>
void CopyField(char (&field)[N], const std::string& text) {
  std::snprintf(field, N, "%s", text.c_str());
}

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

// What the host can play and convert: a rate, channels, whole bytes of 8
// to 32 bits per sample.
bool UsableFormat(DWORD rate, WORD channels, WORD bits) {
  return rate != 0 && channels != 0 && bits != 0 && bits <= 32 && bits % 8 == 0;
}

bool GuardIntact(const std::vector<BYTE>& buffer) {
  for (DWORD i = kDecodeBuffer; i < kDecodeBuffer + kGuardBytes; ++i) {
    if (buffer[i] != kGuard) return false;
  }
  return true;
}

}  // namespace

CaseRunner::CaseRunner(const host::PluginManager& plugins, DialogCapture& dialogs)
    : plugins_(plugins), dialogs_(dialogs) {}

void CaseRunner::Run(const std::string& path, const std::vector<PlaylistNode>& stored, CaseResult& result,
                     std::vector<PlaylistNode>* found) {
  Nodes nodes;
  host::ProbeProgress quietProbe;
  host::OfferFile(plugins_, host::ProbeSettings{true, true}, path.c_str(), quietProbe, nodes.Sink(plugins_));
  // Scanning as the program does by default: the plain-file plug-in only
  // for a file no archive plug-in lists.
  scan::ScanProgress quietScan;
  scan::FileScanner scanner(plugins_, host::ProbeSettings{}, quietScan, nodes.Sink(plugins_));
  scanner.ScanFile(path.c_str());
  TakeOtherDialogs(result);
  result.items += unsigned(nodes.All().size());
  // Adding and scanning often find the same item, and a stored item is
  // the one found again unless the damage moved it: each runs once.
  std::set<std::tuple<const void*, const void*, std::string, DWORD, DWORD>> done;
  auto once = [&done](const PlaylistNode* n) {
    return done.emplace(n->AudioPlugin, n->ResourcePlugin, n->ResourceDataString, n->Start, n->Length).second;
  };
  for (size_t i = 0; i < nodes.All().size() && done.size() < kItemsDecoded; ++i) {
    if (!once(nodes.All()[i])) continue;
    if (found != nullptr) found->push_back(*nodes.All()[i]);
    RunItem(nodes.All()[i], result);
  }
  for (PlaylistNode node : stored) {
    if (!once(&node)) continue;
    CopyField(node.ResourceName, path);
    node.Time = -1;
    RunItem(&node, result);
  }
}

void CaseRunner::RunItem(PlaylistNode* node, CaseResult& result) {
  if (node->AudioPlugin == nullptr || node->ResourcePlugin == nullptr) {
    result.faults.push_back(Described("item bound to no loaded plug-in", node));
    return;
  }
  node->Time = node->AudioPlugin->GetTime != nullptr ? node->AudioPlugin->GetTime(node) : -1;
  ShowInfoBox(node, Decode(node, result), result);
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
  std::vector<test::InfoBoxText> texts = infoBoxes_.Take();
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
