/*
 * Wraps every read slot a plug-in can reach with a check that compares the position and size seen
 * before the read with the count returned and the position after it. Audio plug-ins get a table
 * that forwards each slot to the host's stream functions, with only Read replaced. Each resource
 * descriptor's Read is swapped for a wrapper that calls the saved original. Violations collect in
 * one static list until TakeReadFaults swaps it out.
 */
#include "tests/sweep/read_checks.h"

#include <cstdio>
#include <map>

#include "host/plugins/node_stream.h"

namespace kvl::sweep {

namespace {

std::vector<std::string>& Faults() {
  static std::vector<std::string> faults;
  return faults;
}

void Fault(const char* what, const char* type, unsigned long long position, unsigned long long window,
           unsigned long count, unsigned long got) {
  char text[200];
  std::snprintf(text, sizeof text, "%s read of %s: %lu bytes asked at %llu of a window of %llu, %lu given", type,
                what, count, position, window, got);
  Faults().push_back(text);
}

// A read that started at `position` of a window of `window` bytes, asked
// for `count` and got `got`, ending at `after`.
void CheckRead(const char* what, const char* type, DWORD position, DWORD window, DWORD count, DWORD got,
               DWORD after, BOOL ok) {
  // 64-bit sum so position + got cannot wrap. With a window of 100, position 90 and got 20 end at
  // 110 and fault. A read starting past the window must return nothing.
  bool inside = position <= window ? uint64_t(position) + got <= window : got == 0;
  // A failed read and a start position of 0xFFFFFFFF skip the position check. Otherwise the read
  // must advance the position by exactly the bytes it returned.
  bool moved = !ok || position == 0xFFFFFFFF || after == position + got;
  if (got > count || !inside || !moved) Fault(what, type, position, window, count, got);
}

BOOL WINAPI CheckedStreamRead(NodeStream* stream, void* buffer, DWORD count, DWORD* bytesRead) {
  // Window and position are taken before the read, because the read moves the position.
  DWORD window = host::StreamGetSize(stream);
  DWORD position = host::StreamTell(stream);
  DWORD got = 0;
  BOOL ok = host::StreamRead(stream, buffer, count, &got);
  if (bytesRead != nullptr) *bytesRead = got;
  // A stream with no resource is forwarded but not checked. A stream without a node is reported
  // under a generic type name.
  if (stream != nullptr && stream->Resource != nullptr) {
    const char* type = stream->Node != nullptr ? stream->Node->AudioType : "audio plug-in";
    CheckRead("a node stream", type, position, window, count, got, host::StreamTell(stream), ok);
  }
  return ok;
}

const HostStreamTable kCheckedStreams = {
    host::StreamOpenNode, host::StreamClose, host::StreamGetSize, host::StreamTell,
    host::StreamIsEof,    host::StreamSeek,  CheckedStreamRead,
};

// The resource plug-ins' own Read slots, by descriptor.
std::map<const ResourceFilePlugin*, ResourceReadSlot>& OriginalReads() {
  static std::map<const ResourceFilePlugin*, ResourceReadSlot> reads;
  return reads;
}

BOOL WINAPI CheckedResourceRead(ResourceHandle* handle, void* buffer, DWORD count, DWORD* bytesRead) {
  ResourceFilePlugin* plugin = handle->Plugin;
  DWORD window = plugin->GetSize(handle);
  DWORD position = plugin->Tell(handle);
  DWORD got = 0;
  // at() throws std::out_of_range for a descriptor InstallReadChecks never saw.
  BOOL ok = OriginalReads().at(plugin)(handle, buffer, count, &got);
  if (bytesRead != nullptr) *bytesRead = got;
  CheckRead("a resource handle", plugin->TypeName, position, window, count, got, plugin->Tell(handle), ok);
  return ok;
}

}  // namespace

void InstallReadChecks(const host::PluginManager& plugins) {
  for (host::PluginEntry* e = plugins.AudioPlugins().Head; e != nullptr; e = e->Next) {
    e->Audio()->HostStreams = &kCheckedStreams;
  }
  for (host::PluginEntry* e = plugins.ResourcePlugins().Head; e != nullptr; e = e->Next) {
    ResourceFilePlugin* d = e->Resource();
    // An already wrapped descriptor is skipped, so a second install cannot save the wrapper as its
    // own original and recurse.
    if (d->Read == CheckedResourceRead) continue;
    OriginalReads()[d] = d->Read;
    d->Read = CheckedResourceRead;
  }
}

std::vector<std::string> TakeReadFaults() {
  std::vector<std::string> faults;
  faults.swap(Faults());
  return faults;
}

}  // namespace kvl::sweep
