#include "host/plugins/stream_memory.h"

#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace kvl::host {

namespace {

// The player's thread and the window thread use different streams at the
// same time, so the list of known streams is shared under a lock; each
// record is used by one thread at a time, as its stream is.
std::mutex g_lock;
std::vector<std::pair<NodeStream*, StreamMemory*>>& Known() {
  static std::vector<std::pair<NodeStream*, StreamMemory*>> known;
  return known;
}

DWORD WindowOf(DWORD entrySize, DWORD start, DWORD length) {
  DWORD rest = entrySize - start;
  return length < rest ? length : rest;
}

// Works the record out for the stream's fields: the window, and nothing
// known about positions or bytes.
void Reset(StreamMemory& memory, const NodeStream& stream, DWORD entrySize) {
  memory.resource = stream.Resource;
  memory.start = stream.Start;
  memory.length = stream.Length;
  memory.entry_size = entrySize;
  memory.window = WindowOf(entrySize, stream.Start, stream.Length);
  memory.position_known = false;
  memory.handle_known = false;
  memory.block_size = 0;
}

}  // namespace

bool RememberStream(NodeStream* stream, DWORD entrySize) {
  auto* memory = new (std::nothrow) StreamMemory{};
  if (memory == nullptr) return false;
  Reset(*memory, *stream, entrySize);
  try {
    std::lock_guard<std::mutex> hold(g_lock);
    Known().emplace_back(stream, memory);
  } catch (...) {
    delete memory;
    return false;
  }
  return true;
}

StreamMemory* MemoryOf(NodeStream* stream) {
  StreamMemory* memory = nullptr;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    for (auto& [known, record] : Known()) {
      if (known == stream) {
        memory = record;
        break;
      }
    }
  }
  if (memory == nullptr) return nullptr;
  if (memory->resource != stream->Resource) {
    Reset(*memory, *stream, stream->Resource->Plugin->GetSize(stream->Resource));
  } else if (memory->start != stream->Start || memory->length != stream->Length) {
    // Same entry, another window: the entry's bytes and positions still hold.
    memory->start = stream->Start;
    memory->length = stream->Length;
    memory->window = WindowOf(memory->entry_size, stream->Start, stream->Length);
  }
  return memory;
}

void ForgetStream(NodeStream* stream) {
  StreamMemory* memory = nullptr;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    auto& known = Known();
    for (size_t i = 0; i < known.size(); ++i) {
      if (known[i].first == stream) {
        memory = known[i].second;
        known[i] = known.back();
        known.pop_back();
        break;
      }
    }
  }
  if (memory == nullptr) return;
  delete[] memory->block;
  delete memory;
}

}  // namespace kvl::host
