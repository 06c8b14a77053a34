// What the host remembers about each stream it opened itself: the window
// size (an entry's size does not change while it is open), the position,
// where the resource handle really stands, and a block of the entry's bytes
// read ahead. Streams that plug-ins build around a handle of their own are
// not known here and go straight to the resource plug-in.
#pragma once

#include "plugin/kvl_plugin.h"

namespace kvl::host {

inline constexpr DWORD kReadAheadSize = 64 * 1024;

struct StreamMemory {
  // The public fields the rest was worked out for; a stream whose fields
  // were changed since is worked out again.
  ResourceHandle* resource;
  DWORD start;
  DWORD length;
  DWORD entry_size;
  DWORD window;  // W = min(Length, entry size - Start)
  // Entry positions (relative to the entry's start, as the handle's Tell).
  DWORD position;  // where the caller stands
  bool position_known;
  DWORD handle_position;  // where the handle stands
  bool handle_known;
  BYTE* block;  // kReadAheadSize bytes, made at the first small read
  DWORD block_start;
  DWORD block_size;  // bytes held; 0 when the block is empty
};

// Starts remembering `stream` (opened by the host on `entrySize` bytes);
// false when memory runs out, and the stream then works unremembered.
bool RememberStream(NodeStream* stream, DWORD entrySize);
// What is remembered about `stream`, brought up to date with its public
// fields; null for a stream the host does not know.
StreamMemory* MemoryOf(NodeStream* stream);
// Forgets `stream` and frees its block (before the stream is freed).
void ForgetStream(NodeStream* stream);

}  // namespace kvl::host
