// The rounds in which a file is offered to the resource plug-ins, and each
// member it lists to the audio plug-ins' ProbeFile. Adding files in KVL and
// kvlcli's probe both run this code; only the progress and the destination
// of the nodes differ.
#pragma once

#include <functional>

#include "host/plugins/plugin_manager.h"

namespace kvl::host {

struct ProbeSettings {
  bool multipleResourcePlugins = false;  // AllowMultiplePlugins/RFPlugins
  bool multipleAudioPlugins = false;     // AllowMultiplePlugins/AFPlugins
};

// Progress and the user's skip and cancel requests during the rounds.
class ProbeProgress {
 public:
  virtual ~ProbeProgress() = default;
  // A resource plug-in listed `entries` members of `path`.
  virtual void BeginResource(const char* /*path*/, DWORD /*entries*/) {}
  virtual void BeginEntry(const char* /*name*/) {}
  virtual void EntryDone(DWORD /*done*/, DWORD /*total*/) {}
  virtual bool SkipRequested() { return false; }
  virtual bool CancelRequested() { return false; }
};

// Receives every completed node; takes ownership.
using NodeSink = std::function<void(PlaylistNode* node)>;

// Offers one file; returns 1 as adding a file does.
int OfferFile(const PluginManager& plugins, const ProbeSettings& settings, const char* path,
              ProbeProgress& progress, const NodeSink& sink);

// Fills what the host owes a node that ProbeFile returned.
void CompleteProbedNode(PlaylistNode* node, const char* audioType, const char* resourceType,
                        const char* path, const char* dataString);

}  // namespace kvl::host
