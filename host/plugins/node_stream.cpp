#include "host/plugins/node_stream.h"

namespace kvl::host {

namespace {

constexpr DWORD kFailure = 0xFFFFFFFF;

ResourceFilePlugin* PluginOf(const NodeStream* stream) {
  if (stream == nullptr || stream->Resource == nullptr) return nullptr;
  return stream->Resource->Plugin;
}

// W = min(Length, size - Start), unsigned.
DWORD WindowSize(const NodeStream* stream, ResourceFilePlugin* plugin) {
  DWORD size = plugin->GetSize(stream->Resource);
  DWORD rest = size - stream->Start;
  return stream->Length < rest ? stream->Length : rest;
}

DWORD Position(const NodeStream* stream, ResourceFilePlugin* plugin) {
  return plugin->Tell(stream->Resource) - stream->Start;
}

NodeStream* WrapHandle(ResourceHandle* handle, DWORD start, DWORD length, PlaylistNode* node) {
  auto* stream = static_cast<NodeStream*>(GlobalAlloc(GPTR, sizeof(NodeStream)));
  if (stream == nullptr) {
    handle->Plugin->Close(handle);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  DWORD size = handle->Plugin->GetSize(handle);
  stream->Resource = handle;
  stream->Start = start;
  stream->Length = length < size ? length : size;
  stream->Node = node;
  stream->DecoderState = nullptr;
  return stream;
}

const HostStreamTable kTable = {
    StreamOpenNode, StreamClose, StreamGetSize, StreamTell, StreamIsEof, StreamSeek, StreamRead,
};

}  // namespace

const HostStreamTable& HostStreams() { return kTable; }

NodeStream* OpenWindow(ResourceFilePlugin* plugin, const char* resourceName,
                       const char* dataString, DWORD start, DWORD length) {
  if (plugin == nullptr) return nullptr;
  ResourceHandle* handle = plugin->Open(resourceName, dataString);
  if (handle == nullptr) return nullptr;
  return WrapHandle(handle, start, length, nullptr);
}

NodeStream* WINAPI StreamOpenNode(PlaylistNode* node) {
  if (node == nullptr || node->ResourcePlugin == nullptr) return nullptr;
  NodeStream* stream = OpenWindow(node->ResourcePlugin, node->ResourceName,
                                  node->ResourceDataString, node->Start, node->Length);
  if (stream != nullptr) stream->Node = node;
  return stream;
}

BOOL WINAPI StreamClose(NodeStream* stream) {
  if (stream == nullptr) return TRUE;
  ResourceFilePlugin* plugin = PluginOf(stream);
  if (plugin == nullptr) return FALSE;
  if (!plugin->Close(stream->Resource)) return FALSE;
  return GlobalFree(stream) == nullptr;
}

DWORD WINAPI StreamGetSize(NodeStream* stream) {
  ResourceFilePlugin* plugin = PluginOf(stream);
  return plugin == nullptr ? kFailure : WindowSize(stream, plugin);
}

DWORD WINAPI StreamTell(NodeStream* stream) {
  ResourceFilePlugin* plugin = PluginOf(stream);
  return plugin == nullptr ? kFailure : Position(stream, plugin);
}

BOOL WINAPI StreamIsEof(NodeStream* stream) {
  ResourceFilePlugin* plugin = PluginOf(stream);
  if (plugin == nullptr) return TRUE;
  if (Position(stream, plugin) >= WindowSize(stream, plugin)) return TRUE;
  return plugin->IsEof(stream->Resource);
}

DWORD WINAPI StreamSeek(NodeStream* stream, LONG offset, DWORD origin) {
  ResourceFilePlugin* plugin = PluginOf(stream);
  if (plugin == nullptr) return kFailure;
  switch (origin) {
    case KVL_SEEK_BEGIN:
      return plugin->Seek(stream->Resource, static_cast<LONG>(stream->Start + offset), 0);
    case KVL_SEEK_CURRENT:
      return plugin->Seek(stream->Resource, offset, 1);
    case KVL_SEEK_END: {
      // The window end, Start + W: Length alone can reach past the entry.
      DWORD end = stream->Start + WindowSize(stream, plugin);
      return plugin->Seek(stream->Resource, static_cast<LONG>(end + offset), 0);
    }
    default:
      return kFailure;
  }
}

// Reads straight into the caller's buffer, never past the window end.
BOOL WINAPI StreamRead(NodeStream* stream, void* buffer, DWORD count, DWORD* bytesRead) {
  if (bytesRead != nullptr) *bytesRead = 0;
  ResourceFilePlugin* plugin = PluginOf(stream);
  if (plugin == nullptr) return FALSE;
  DWORD rest = WindowSize(stream, plugin) - Position(stream, plugin);
  if (rest > WindowSize(stream, plugin)) rest = 0;  // position past the window end
  DWORD n = count < rest ? count : rest;
  return plugin->Read(stream->Resource, buffer, n, bytesRead);
}

}  // namespace kvl::host
