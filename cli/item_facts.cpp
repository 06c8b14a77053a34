#include "cli/item_facts.h"

#include <windows.h>

#include <vector>

#include "host/plugins/node_opening.h"
#include "host/plugins/reporting.h"

namespace kvlcli {

namespace {

// Keeps the host's messages while it lives, passing them on to the sink
// that was current before.
class ScopedRecording {
 public:
  ScopedRecording() : previous_(kvl::host::CurrentReportSink()), sink_(previous_) {
    kvl::host::SetReportSink(&sink_);
  }
  ~ScopedRecording() { kvl::host::SetReportSink(&previous_); }
  ScopedRecording(const ScopedRecording&) = delete;
  ScopedRecording& operator=(const ScopedRecording&) = delete;
  std::string Last() const { return OneLine(sink_.last); }

 private:
  kvl::host::ReportSink& previous_;
  RecordingSink sink_;
};

}  // namespace

bool FindFileItems(CliHost& host, const std::string& path, ItemList& items, std::string& error) {
  ScopedRecording recording;
  bool read = IsPlaylistPath(path) ? host.LoadPlaylist(path, items) : host.ProbeFile(path, items);
  if (!read) {
    error = recording.Last();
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
  return facts;
}

std::string Utf8FromAnsi(const char* text) {
  int wide = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (wide <= 0) return text;
  std::vector<wchar_t> buffer(static_cast<size_t>(wide));
  MultiByteToWideChar(CP_ACP, 0, text, -1, buffer.data(), wide);
  int size = WideCharToMultiByte(CP_UTF8, 0, buffer.data(), -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return text;
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, buffer.data(), -1, utf8.data(), size, nullptr, nullptr);
  utf8.pop_back();  // the terminating zero
  return utf8;
}

}  // namespace kvlcli
