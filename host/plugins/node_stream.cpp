#include "host/plugins/node_stream.h"

#include <cstring>
#include <new>

#include "host/plugins/resource_read.h"
#include "host/plugins/stream_memory.h"
#include "platform/last_error.h"
#include "platform/memory.h"

namespace kvl::host {

namespace {

constexpr DWORD kFailure = 0xFFFFFFFF;
// Reads of this size or more skip the block and go straight into the
// caller's buffer (after what the block still holds).
constexpr DWORD kLargeRead = 16 * 1024;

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

// Bytes left in the window from the stream position `at` (0 past the end).
DWORD RestOfWindow(DWORD window, DWORD at) { return at >= window ? 0 : window - at; }

NodeStream* WrapHandle(ResourceHandle* handle, DWORD start, DWORD length, PlaylistNode* node) {
  auto* stream = static_cast<NodeStream*>(platform::AllocShared(sizeof(NodeStream)));
  if (stream == nullptr) {
    handle->Plugin->Close(handle);
    platform::SetLastErrorCode(platform::SystemError::kOutOfMemory);
    return nullptr;
  }
  DWORD size = handle->Plugin->GetSize(handle);
  stream->Resource = handle;
  stream->Start = start;
  stream->Length = length < size ? length : size;
  stream->Node = node;
  stream->DecoderState = nullptr;
  RememberStream(stream, size);
  return stream;
}

// The unremembered streams: every question goes to the resource plug-in.
namespace direct {

BOOL IsEof(NodeStream* stream, ResourceFilePlugin* plugin) {
  if (Position(stream, plugin) >= WindowSize(stream, plugin)) return TRUE;
  return plugin->IsEof(stream->Resource);
}

DWORD Seek(NodeStream* stream, ResourceFilePlugin* plugin, LONG offset, DWORD origin) {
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

BOOL Read(NodeStream* stream, ResourceFilePlugin* plugin, void* buffer, DWORD count, DWORD* bytesRead) {
  DWORD rest = RestOfWindow(WindowSize(stream, plugin), Position(stream, plugin));
  DWORD n = count < rest ? count : rest;
  return ReadResource(plugin, stream->Resource, buffer, n, bytesRead);
}

}  // namespace direct

// The remembered streams: the window size, the position and a block read
// ahead answer from memory; the resource plug-in is asked for what lies
// outside the block, with the handle first moved to where the caller stands.
class Remembered {
 public:
  Remembered(NodeStream* stream, ResourceFilePlugin* plugin, StreamMemory& memory)
      : stream_(stream), plugin_(plugin), m_(memory) {}

  DWORD Tell() {
    DWORD at = EntryPosition();
    return at - stream_->Start;
  }

  BOOL IsEof() {
    DWORD at = EntryPosition();
    if (at - stream_->Start >= m_.window) return TRUE;
    if (InBlock(at)) return FALSE;
    MoveHandleTo(at);
    return plugin_->IsEof(stream_->Resource);
  }

  DWORD Seek(LONG offset, DWORD origin) {
    DWORD target;
    switch (origin) {
      case KVL_SEEK_BEGIN: target = stream_->Start + offset; break;
      case KVL_SEEK_CURRENT:
        if (!m_.position_known) return Moved(plugin_->Seek(stream_->Resource, offset, 1));
        target = m_.position + offset;
        break;
      case KVL_SEEK_END: target = stream_->Start + m_.window + offset; break;
      default: return kFailure;
    }
    if (Reachable(target)) {
      m_.position = target;
      return target;
    }
    if (origin == KVL_SEEK_CURRENT) {
      MoveHandleTo(m_.position);
      return Moved(plugin_->Seek(stream_->Resource, offset, 1));
    }
    return Moved(plugin_->Seek(stream_->Resource, static_cast<LONG>(target), 0));
  }

  BOOL Read(BYTE* buffer, DWORD count, DWORD* bytesRead) {
    DWORD at = EntryPosition();
    DWORD rest = RestOfWindow(m_.window, at - stream_->Start);
    DWORD wanted = count < rest ? count : rest;
    DWORD done = 0;
    BOOL ok = TRUE;
    if (wanted == 0) {
      MoveHandleTo(at);
      ok = ReadResource(plugin_, stream_->Resource, buffer, 0, &done);
    } else {
      done = FromBlock(at, buffer, wanted);
      if (done < wanted) ok = Fetch(at + done, buffer + done, wanted - done, done);
    }
    if (bytesRead != nullptr) *bytesRead = done;
    return ok;
  }

 private:
  // The caller's position in the entry, asked of the handle only when it
  // is not known.
  DWORD EntryPosition() {
    if (!m_.position_known) {
      DWORD at = plugin_->Tell(stream_->Resource);
      if (at == kFailure) return at;
      m_.position = m_.handle_position = at;
      m_.position_known = m_.handle_known = true;
    }
    return m_.position;
  }

  bool InBlock(DWORD at) const { return m_.block_size != 0 && at - m_.block_start < m_.block_size; }

  // A position the handle has stood at or the block covers: moving there
  // cannot fail, and the resource plug-in would answer with the position.
  bool Reachable(DWORD target) const {
    if (m_.position_known && target == m_.position) return true;
    if (m_.handle_known && target == m_.handle_position) return true;
    return m_.block_size != 0 && target - m_.block_start <= m_.block_size;
  }

  // Notes where a move through the resource plug-in ended.
  DWORD Moved(DWORD result) {
    m_.position = m_.handle_position = result;
    m_.position_known = m_.handle_known = result != kFailure;
    return result;
  }

  // Moves the handle to the caller's position, by the distance from where
  // it stands (absolute moves do not reach past 2 GB); false when it did
  // not get there.
  bool MoveHandleTo(DWORD at) {
    if (m_.handle_known && m_.handle_position == at) return true;
    DWORD result = m_.handle_known
                       ? plugin_->Seek(stream_->Resource, static_cast<LONG>(at - m_.handle_position), 1)
                       : plugin_->Seek(stream_->Resource, static_cast<LONG>(at), 0);
    m_.handle_position = result;
    m_.handle_known = result == at;
    return m_.handle_known;
  }

  DWORD FromBlock(DWORD at, BYTE* out, DWORD count) {
    if (!InBlock(at)) return 0;
    DWORD offset = at - m_.block_start;
    DWORD n = m_.block_size - offset;
    if (n > count) n = count;
    std::memcpy(out, m_.block + offset, n);
    m_.position = at + n;
    return n;
  }

  // Reads `count` bytes at `at` (past the block): small ones through a new
  // block, large ones, and small ones whose block cannot be read (an error
  // somewhere ahead of them), straight into the caller's buffer. `done`
  // counts the bytes delivered so far; the caller's position moves only
  // over delivered bytes.
  BOOL Fetch(DWORD at, BYTE* out, DWORD count, DWORD& done) {
    if (!MoveHandleTo(at)) return FALSE;
    if (count < kLargeRead && FillBlock(at)) {
      done += FromBlock(at, out, count);
      return TRUE;
    }
    if (!MoveHandleTo(at)) return FALSE;
    DWORD got = 0;
    BOOL ok = ReadResource(plugin_, stream_->Resource, out, count, &got);
    Advanced(at, got, ok);
    m_.position = at + got;
    done += got;
    return ok;
  }

  // Reads the block ahead from `at` (where the handle stands) to the
  // window's end, 64 KB at most; false, with an empty block, when the read
  // fails.
  bool FillBlock(DWORD at) {
    if (!EnsureBlock()) return false;
    DWORD windowEnd = stream_->Start + m_.window;
    DWORD ahead = windowEnd - at < kReadAheadSize ? windowEnd - at : kReadAheadSize;
    DWORD got = 0;
    m_.block_size = 0;
    BOOL ok = ReadResource(plugin_, stream_->Resource, m_.block, ahead, &got);
    Advanced(at, got, ok);
    if (!ok) return false;
    m_.block_start = at;
    m_.block_size = got;
    return true;
  }

  // The handle stood at `from` and read `got` bytes; after a failed read
  // where it stands is not known.
  void Advanced(DWORD from, DWORD got, BOOL ok) {
    m_.handle_position = from + got;
    m_.handle_known = ok != FALSE;
  }

  bool EnsureBlock() {
    if (m_.block == nullptr) m_.block = new (std::nothrow) BYTE[kReadAheadSize];
    return m_.block != nullptr;
  }

  NodeStream* stream_;
  ResourceFilePlugin* plugin_;
  StreamMemory& m_;
};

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
  ForgetStream(stream);
  return platform::FreeShared(stream);
}

DWORD WINAPI StreamGetSize(NodeStream* stream) {
  ResourceFilePlugin* plugin = PluginOf(stream);
  if (plugin == nullptr) return kFailure;
  if (StreamMemory* memory = MemoryOf(stream)) return memory->window;
  return WindowSize(stream, plugin);
}

DWORD WINAPI StreamTell(NodeStream* stream) {
  ResourceFilePlugin* plugin = PluginOf(stream);
  if (plugin == nullptr) return kFailure;
  if (StreamMemory* memory = MemoryOf(stream)) return Remembered(stream, plugin, *memory).Tell();
  return Position(stream, plugin);
}

BOOL WINAPI StreamIsEof(NodeStream* stream) {
  ResourceFilePlugin* plugin = PluginOf(stream);
  if (plugin == nullptr) return TRUE;
  if (StreamMemory* memory = MemoryOf(stream)) return Remembered(stream, plugin, *memory).IsEof();
  return direct::IsEof(stream, plugin);
}

DWORD WINAPI StreamSeek(NodeStream* stream, LONG offset, DWORD origin) {
  ResourceFilePlugin* plugin = PluginOf(stream);
  if (plugin == nullptr) return kFailure;
  if (StreamMemory* memory = MemoryOf(stream)) return Remembered(stream, plugin, *memory).Seek(offset, origin);
  return direct::Seek(stream, plugin, offset, origin);
}

// Never past the window end.
BOOL WINAPI StreamRead(NodeStream* stream, void* buffer, DWORD count, DWORD* bytesRead) {
  if (bytesRead != nullptr) *bytesRead = 0;
  ResourceFilePlugin* plugin = PluginOf(stream);
  if (plugin == nullptr) return FALSE;
  if (StreamMemory* memory = MemoryOf(stream)) {
    return Remembered(stream, plugin, *memory).Read(static_cast<BYTE*>(buffer), count, bytesRead);
  }
  return direct::Read(stream, plugin, buffer, count, bytesRead);
}

}  // namespace kvl::host
