// The host's HostStreamTable: windows [Start, Start + Length) over a
// resource plug-in's handle, and the helpers that open them.
#pragma once

#include "plugin/kvl_plugin.h"

namespace kvl::host {

// The one table written into every audio descriptor.
const HostStreamTable& HostStreams();

// Opens `dataString` of `resourceName` through `plugin` and wraps it as a
// window; null when the plug-in is null or its Open fails (silently).
NodeStream* OpenWindow(ResourceFilePlugin* plugin, const char* resourceName,
                       const char* dataString, DWORD start, DWORD length);

// The seven functions, also callable directly by the host.
NodeStream* WINAPI StreamOpenNode(PlaylistNode* node);
BOOL WINAPI StreamClose(NodeStream* stream);
DWORD WINAPI StreamGetSize(NodeStream* stream);
DWORD WINAPI StreamTell(NodeStream* stream);
BOOL WINAPI StreamIsEof(NodeStream* stream);
DWORD WINAPI StreamSeek(NodeStream* stream, LONG offset, DWORD origin);
BOOL WINAPI StreamRead(NodeStream* stream, void* buffer, DWORD count, DWORD* bytesRead);

}  // namespace kvl::host
