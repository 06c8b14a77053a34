/*
 * Runs the two rounds in which one file is probed. Resource plug-ins flagged specific try to list
 * the file first; the unflagged ones run only when several are allowed or no specific one listed
 * it. For each listed member, the audio plug-ins' ProbeFile is tried in the same order over one
 * window opened on that member. Each returned node is completed with the host's fields and handed
 * to the sink. A skip or cancel request stops only the member loop of the current resource.
 */
#include "host/plugins/probe_rounds.h"

#include "host/plugins/node_stream.h"
#include "host/plugins/text_fields.h"

namespace kvl::host {

namespace {

bool IsSpecific(DWORD flags) { return (flags & KVL_FLAG_SPECIFIC) != 0; }

struct Rounds {
  const PluginManager& plugins;
  const ProbeSettings& settings;
  ProbeProgress& progress;
  const NodeSink& sink;

  bool ProbeOne(AudioFilePlugin* audio, ResourceFilePlugin* resource, NodeStream* stream,
                const char* path, const char* dataString) {
    // A plug-in without ProbeFile counts as not recognising the member.
    if (audio->ProbeFile == nullptr) return false;
    PlaylistNode* node = audio->ProbeFile(stream, path, dataString);
    if (node == nullptr) return false;
    // The node is completed before the sink takes ownership of it.
    CompleteProbedNode(node, audio->TypeName, resource->TypeName, path, dataString);
    sink(node);
    return true;
  }

  void OfferMember(ResourceFilePlugin* resource, const char* path, const char* dataString) {
    // A start of 0 and the largest DWORD length ask for the whole member. If the window cannot be
    // opened, no audio plug-in sees the member.
    NodeStream* stream = OpenWindow(resource, path, dataString, 0, 0xFFFFFFFF);
    if (stream == nullptr) return;
    bool found = false;
    for (PluginEntry* e = plugins.AudioPlugins().Head; e != nullptr; e = e->Next) {
      if (!IsSpecific(e->Audio()->Flags)) continue;
      if (ProbeOne(e->Audio(), resource, stream, path, dataString)) {
        found = true;
        // Without multipleAudioPlugins, the first specific match ends the round and the unflagged
        // plug-ins are skipped. With it, every specific plug-in and then every unflagged one
        // probes the same stream.
        if (!settings.multipleAudioPlugins) break;
      }
    }
    if (settings.multipleAudioPlugins || !found) {
      for (PluginEntry* e = plugins.AudioPlugins().Head; e != nullptr; e = e->Next) {
        if (!IsSpecific(e->Audio()->Flags)) ProbeOne(e->Audio(), resource, stream, path, dataString);
      }
    }
    // The one stream is closed after all the probes, whatever they found.
    StreamClose(stream);
  }

  bool ListAndOffer(ResourceFilePlugin* resource, const char* path) {
    ArchiveEntry* chain = resource->ListEntries(path);
    // A null chain means this plug-in does not take the file, so it counts as not having listed
    // it.
    if (chain == nullptr) return false;
    DWORD total = 0;
    // The members are counted first so that progress can report a total before the first member.
    for (ArchiveEntry* e = chain; e != nullptr; e = e->Next) ++total;
    progress.BeginResource(path, total);
    DWORD done = 0;
    for (ArchiveEntry* e = chain; e != nullptr; e = e->Next) {
      // A skip or cancel request leaves the remaining members unoffered, but the chain is still
      // freed below.
      if (progress.SkipRequested() || progress.CancelRequested()) break;
      // The name is terminated inside its field before progress or the plug-ins read it.
      TerminateField(e->Name);
      progress.BeginEntry(e->Name);
      OfferMember(resource, path, e->Name);
      progress.EntryDone(++done, total);
    }
    resource->FreeEntries(chain);
    return true;
  }
};

}  // namespace

// Returns 1 whether or not any plug-in listed the file or any node was produced.
int OfferFile(const PluginManager& plugins, const ProbeSettings& settings, const char* path,
              ProbeProgress& progress, const NodeSink& sink) {
  Rounds rounds{plugins, settings, progress, sink};
  bool listed = false;
  for (PluginEntry* e = plugins.ResourcePlugins().Head; e != nullptr; e = e->Next) {
    if (!IsSpecific(e->Resource()->Flags)) continue;
    if (rounds.ListAndOffer(e->Resource(), path)) {
      listed = true;
      // A specific plug-in that lists the file ends the search, unless several resource plug-ins
      // are allowed.
      if (!settings.multipleResourcePlugins) return 1;
    }
  }
  if (settings.multipleResourcePlugins || !listed) {
    for (PluginEntry* e = plugins.ResourcePlugins().Head; e != nullptr; e = e->Next) {
      if (!IsSpecific(e->Resource()->Flags)) rounds.ListAndOffer(e->Resource(), path);
    }
  }
  return 1;
}

void CompleteProbedNode(PlaylistNode* node, const char* audioType, const char* resourceType,
                        const char* path, const char* dataString) {
  // A plug-in may have filled its texts to the last byte.
  TerminateField(node->AudioTitle);
  TerminateField(node->AudioDataString);
  CopyToField(node->AudioType, audioType);
  // An empty title falls back to the file-name part of the data string, or of the path when the
  // data string is empty.
  if (node->AudioTitle[0] == '\0') {
    const char* source = dataString[0] != '\0' ? dataString : path;
    CopyToField(node->AudioTitle, FileNamePart(source));
  }
  CopyToField(node->ResourceType, resourceType);
  CopyToField(node->ResourceName, path);
  CopyToField(node->ResourceDataString, dataString);
  // The sort key always starts at 0, whatever the plug-in wrote.
  node->SortKey = 0;
}

}  // namespace kvl::host
