/*
 * Supplies what info reports about a file: its items, from a playlist load or a probe, and for
 * each item the PCM format found by opening it as for playback and closing it at once. It also
 * counts the bytes of the item's range that its resource cannot read, probing one byte at a time
 * through the node's resource plug-in.
 */
#include "cli/item_facts.h"

#include <cstdint>
#include <vector>

#include "host/plugins/node_opening.h"
#include "host/plugins/reporting.h"
#include "platform/text.h"

namespace kvlcli {

bool FindFileItems(CliHost& host, const std::string& path, ItemList& items, std::string& error) {
  ScopedRecording recording;
  bool read = IsPlaylistPath(path) ? host.LoadPlaylist(path, items) : host.ProbeFile(path, items);
  if (!read) {
    error = recording.Last();
    // When recording.Last() gives no text, a generic line naming the path stands in.
    if (error.empty()) error = kvl::host::Format("Cannot open file: %s", path.c_str());
    return false;
  }
  if (items.Nodes().empty()) {
    error = kvl::host::Format("No playable item found in %s", path.c_str());
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  return true;
}

ItemFacts OpenItemFacts(PlaylistNode* node) {
  ScopedRecording recording;
  ItemFacts facts;
  DWORD rate = 0;
  WORD channels = 0, bits = 0;
  NodeStream* stream = kvl::host::OpenForPlayback(nullptr, nullptr, node, &rate, &channels, &bits);
  if (stream == nullptr) {
    facts.error = recording.Last();
    if (facts.error.empty()) facts.error = "The item cannot be opened.";
    return facts;
  }
  facts.format = PcmFacts{rate, channels, bits};
  kvl::host::CloseAfterPlayback(stream);
  // Reached only once the item has opened, so an item that cannot be opened reports 0 missing
  // bytes.
  facts.missingBytes = MissingBytes(node);
  return facts;
}

namespace {

bool CanReadByteAt(ResourceFilePlugin* plugin, ResourceHandle* handle, DWORD position) {
  BYTE byte = 0;
  DWORD got = 0;
  return plugin->Seek(handle, static_cast<LONG>(position), KVL_SEEK_BEGIN) == position &&
         plugin->Read(handle, &byte, 1, &got) && got == 1;
}

}  // namespace

unsigned long MissingBytes(const PlaylistNode* node) {
  ResourceFilePlugin* plugin = node->ResourcePlugin;
  if (plugin == nullptr || node->Length == 0) return 0;
  ResourceHandle* handle = plugin->Open(node->ResourceName, node->ResourceDataString);
  if (handle == nullptr) return 0;
  const uint64_t start = node->Start, end = start + node->Length;
  // The readable bytes end somewhere in [start, end]: found by halving,
  // reading one byte at each step.
  uint64_t readable = start, unreadable = end;
  // The last byte is tried first, so an intact range costs one read; positions beyond what a DWORD
  // seek can express are not probed and count as readable.
  if (end - 1 > 0xFFFFFFFEu || CanReadByteAt(plugin, handle, static_cast<DWORD>(end - 1))) {
    readable = end;
  } else {
    // Bytes below `readable` read and the byte at `unreadable` does not; e.g. start 100, end 108,
    // only 100 to 105 readable: 104 reads (readable 105), 106 fails (unreadable 106), 105 reads
    // (readable 106), so 2 bytes are missing.
    while (unreadable - readable > 0) {
      uint64_t middle = readable + (unreadable - readable) / 2;
      if (CanReadByteAt(plugin, handle, static_cast<DWORD>(middle))) {
        readable = middle + 1;
      } else {
        unreadable = middle;
      }
    }
  }
  plugin->Close(handle);
  return static_cast<unsigned long>(end - readable);
}

std::string MissingBytesWarning(const std::string& text, unsigned long missing) {
  return kvl::host::Format("%s: the file ends %lu bytes before the item does", text.c_str(), missing);
}

std::string Utf8FromAnsi(const char* text) { return kvl::platform::Utf8FromSystemText(text); }

}  // namespace kvlcli
