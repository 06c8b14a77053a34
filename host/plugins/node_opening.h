// Opening a node for playback or conversion, and binding a node's plug-ins
// by type name.
#pragma once

#include "host/plugins/plugin_manager.h"

namespace kvl::host {

// Looks up AudioPlugin and ResourcePlugin from the node's type names.
void BindNodePlugins(const PluginManager& plugins, PlaylistNode* node);

// Opens the node's stream and its decoder; reports every failure once and
// leaves nothing open. The caller later calls the audio plug-in's Close and
// then StreamClose. `playWindow` is repainted with the owner (may be null).
NodeStream* OpenForPlayback(HWND owner, HWND playWindow, PlaylistNode* node,
                            DWORD* samplesPerSec, WORD* channels, WORD* bitsPerSample);

// Closes what OpenForPlayback opened.
void CloseAfterPlayback(NodeStream* stream);

}  // namespace kvl::host
