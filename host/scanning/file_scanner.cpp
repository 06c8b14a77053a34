/*
 * Scans a file for items of the loaded audio plug-ins, using every resource plug-in that can list
 * entries in it. ScanFile tries plug-ins flagged specific first and the others after them.
 * ScanListedEntries hands each listed entry to ScanEntry, which wraps the handle in HandleReader
 * and EntryScan and runs ScanMember with the shared scanner and buffer. Before each block,
 * EntryScan rebuilds the scanner's records from the plug-ins' search states, and after the block
 * it writes the states back. Probe turns hits into playlist nodes for the sink.
 */
#include "host/scanning/file_scanner.h"

#include <algorithm>

#include "host/plugins/reporting.h"
#include "host/plugins/resource_read.h"
#include "host/plugins/text_fields.h"
#include "host/scanning/member_scan.h"

namespace kvl::scan {

namespace {

bool IsSpecific(DWORD flags) { return (flags & KVL_FLAG_SPECIFIC) != 0; }

// The search records to use: the descriptor's count, which a plug-in may
// have lowered since loading, bounded by the records the manager built.
DWORD RecordCount(const host::PluginEntry* entry) {
  if (entry->IdSearch == nullptr) return 0;
  // For example, an IdCount of 3 with 5 built records gives 3.
  return std::min<DWORD>(entry->Audio()->IdCount, entry->IdSearchCount);
}

bool Usable(const host::IdSearch& record) {
  // An IdRecord needs a nonzero length and a failure table, so records failing this check are left
  // out and never probed.
  return record.Id != nullptr && record.Id->Length != 0 && record.Id->Bytes != nullptr &&
         record.Failure != nullptr;
}

// The scanner's resource handle as the block loop reads it.
class HandleReader : public MemberReader {
 public:
  HandleReader(ResourceFilePlugin* plugin, ResourceHandle* handle) : plugin_(plugin), handle_(handle) {}

  void SeekTo(uint64_t offset) override {
    // Offsets past 32 bits cannot be passed to Seek. In that case the reader skips the seek and
    // AtEnd reports true.
    beyond_ = offset > 0xFFFFFFFFu;
    if (!beyond_) plugin_->Seek(handle_, static_cast<LONG>(static_cast<DWORD>(offset)), KVL_SEEK_BEGIN);
  }
  std::optional<uint64_t> Tell() override {
    DWORD at = plugin_->Tell(handle_);
    // The all-ones DWORD is taken as failure, here and in Size.
    if (at == 0xFFFFFFFF) return std::nullopt;
    return at;
  }
  bool AtEnd() override { return beyond_ || plugin_->IsEof(handle_) != FALSE; }
  std::optional<uint64_t> Size() override {
    DWORD size = plugin_->GetSize(handle_);
    if (size == 0xFFFFFFFF) return std::nullopt;
    return size;
  }
  size_t Read(uint8_t* buffer, size_t size) override {
    DWORD got = 0;
    // A failed read counts as zero bytes read.
    if (!host::ReadResource(plugin_, handle_, buffer, static_cast<DWORD>(size), &got)) return 0;
    return got;
  }

 private:
  ResourceFilePlugin* plugin_;
  ResourceHandle* handle_;
  bool beyond_ = false;
};

// One member's scan: the records of the loaded audio plug-ins, the probes
// and the progress texts.
class EntryScan : public MemberScanCallbacks {
 public:
  EntryScan(const host::PluginManager& plugins, ScanProgress& progress, const host::NodeSink& sink,
            ResourceFilePlugin* resource, ResourceHandle* handle, const char* path,
            const char* dataString)
      : plugins_(plugins), progress_(progress), sink_(sink), resource_(resource), handle_(handle),
        path_(path), dataString_(dataString) {}

  DWORD Found() const { return found_; }

  bool SkipRequested() override { return progress_.SkipRequested(); }
  void BlockLoading() override { progress_.SetStepText("Loading block..."); }
  void BlockLoaded() override { progress_.ShowHandleProgress(handle_); }

  void SearchStarted(size_t record) override {
    // The text is formatted only when the progress display wants it.
    if (!progress_.StepTextWanted()) return;
    const Origin& o = origins_[record];
    progress_.SetStepText(host::Format("Searching for %s file ID string %lu...", o.entry->Audio()->TypeName,
                                       static_cast<unsigned long>(o.index))
                              .c_str());
  }

  // The plug-ins' records as they stand now, with their match states.
  void PrepareBlock(BlockScanner& scanner) override {
    std::vector<IdRecord>& records = scanner.Records();
    records.clear();
    // The records are rebuilt for each block, so a count that a plug-in lowered takes effect.
    // origins_ stays parallel to the records and maps record r back to its plug-in and ID index.
    origins_.clear();
    for (host::PluginEntry* e = plugins_.AudioPlugins().Head; e != nullptr; e = e->Next) {
      DWORD count = RecordCount(e);
      for (DWORD i = 0; i < count; ++i) {
        const host::IdSearch& s = e->IdSearch[i];
        if (!Usable(s)) continue;
        records.push_back({s.Id->Bytes, static_cast<uint32_t>(s.Id->Length),
                           reinterpret_cast<const uint32_t*>(s.Failure), static_cast<uint32_t>(s.Matched)});
        origins_.push_back({e, i});
      }
    }
    scanner.RecordsChanged();
  }

  void FinishBlock(BlockScanner& scanner, const BlockOutcome& outcome) override {
    const auto& records = scanner.Records();
    for (size_t r = 0; r < records.size(); ++r) {
      // Each state is stored in the plug-in's own record, where PrepareBlock reads it for the next
      // block.
      origins_[r].entry->IdSearch[origins_[r].index].Matched = records[r].matched;
    }
    if (outcome.matchesReset) {
      // Every record of every plug-in, searched in this block or not.
      for (host::PluginEntry* e = plugins_.AudioPlugins().Head; e != nullptr; e = e->Next) {
        // This uses IdSearchCount rather than RecordCount, so records beyond a lowered count and
        // unusable records are cleared too.
        DWORD count = e->IdSearch != nullptr ? e->IdSearchCount : 0;
        for (DWORD i = 0; i < count; ++i) e->IdSearch[i].Matched = 0;
      }
    }
  }

  std::optional<uint64_t> Probe(size_t record, int64_t offset) override {
    progress_.SetStepText("Found ID string");
    // A match that began before the member (its first bytes were the end
    // of the previous member) cannot be an item of this one.
    if (offset < 0 || offset > 0xFFFFFFFF) return std::nullopt;
    const Origin& o = origins_[record];
    AudioFilePlugin* audio = o.entry->Audio();
    if (audio->ProbeAt == nullptr) return std::nullopt;
    DWORD next = 0;
    PlaylistNode* node = audio->ProbeAt(progress_.Window(), handle_, o.index, static_cast<DWORD>(offset), &next);
    // A null node rejects the hit, so the search goes on right behind the ID string.
    if (node == nullptr) return std::nullopt;
    CompleteScannedNode(node, audio->TypeName, resource_->TypeName, path_, dataString_);
    sink_(node);
    ++found_;
    // After three items are found, the first line reads path (3).
    progress_.SetFileText(host::Format("%s (%lu)", path_, static_cast<unsigned long>(found_)).c_str());
    return next;
  }

 private:
  struct Origin {
    host::PluginEntry* entry;
    DWORD index;
  };

  const host::PluginManager& plugins_;
  ScanProgress& progress_;
  const host::NodeSink& sink_;
  ResourceFilePlugin* resource_;
  ResourceHandle* handle_;
  const char* path_;
  const char* dataString_;
  std::vector<Origin> origins_;
  DWORD found_ = 0;
};

}  // namespace

FileScanner::FileScanner(const host::PluginManager& plugins, const host::ProbeSettings& settings,
                         ScanProgress& progress, host::NodeSink sink)
    : plugins_(plugins), settings_(settings), progress_(progress), sink_(std::move(sink)) {}

DWORD FileScanner::ScanEntry(ResourceFilePlugin* resource, const char* path, const char* dataString) {
  ResourceHandle* handle = resource->Open(path, dataString);
  if (handle == nullptr) {
    // With a data string, the message names it in parentheses after the path; without one, nothing
    // follows the path.
    bool named = dataString[0] != '\0';
    host::ReportError(host::Format("Cannot open resource file: %s %s%s%s", path, named ? "(" : "",
                                   dataString, named ? ")" : ""),
                      resource->Instance);
    return 0;
  }
  // One block buffer serves every member in turn.
  if (buffer_.empty()) buffer_.resize(kScanBlockSize);
  progress_.SetFileText(dataString[0] != '\0' ? dataString : path);
  progress_.ShowHandleProgress(handle);
  HandleReader reader(resource, handle);
  EntryScan scan(plugins_, progress_, sink_, resource, handle, path, dataString);
  ScanMember(reader, scanner_, scan, buffer_);
  // The handle is closed only after ScanMember returns, because both HandleReader and EntryScan
  // use it.
  resource->Close(handle);
  return scan.Found();
}

bool FileScanner::ScanListedEntries(ResourceFilePlugin* resource, const char* path, DWORD& count) {
  ArchiveEntry* chain = resource->ListEntries(path);
  if (chain == nullptr) return false;
  // Skip is checked between entries, so it ends the whole listing and not only the current entry.
  for (ArchiveEntry* e = chain; e != nullptr && !progress_.SkipRequested(); e = e->Next) {
    // The name is terminated in place before it is shown and passed to Open.
    host::TerminateField(e->Name);
    count += ScanEntry(resource, path, e->Name);
  }
  resource->FreeEntries(chain);
  return true;
}

DWORD FileScanner::ScanFile(const char* path) {
  DWORD count = 0;
  bool listed = false;
  for (host::PluginEntry* e = plugins_.ResourcePlugins().Head; e != nullptr && !progress_.SkipRequested();
       e = e->Next) {
    if (!IsSpecific(e->Resource()->Flags)) continue;
    listed = ScanListedEntries(e->Resource(), path, count);
    // Without multipleResourcePlugins, the first specific plug-in that lists entries ends the
    // scan; otherwise every specific plug-in is tried.
    if (listed && !settings_.multipleResourcePlugins) return count;
  }
  // Reaching this point without multipleResourcePlugins means no specific plug-in listed entries,
  // so the non-specific plug-ins are tried.
  if (settings_.multipleResourcePlugins || !listed) {
    for (host::PluginEntry* e = plugins_.ResourcePlugins().Head; e != nullptr && !progress_.SkipRequested();
         e = e->Next) {
      if (!IsSpecific(e->Resource()->Flags)) ScanListedEntries(e->Resource(), path, count);
    }
  }
  return count;
}

void CompleteScannedNode(PlaylistNode* node, const char* audioType, const char* resourceType,
                         const char* path, const char* dataString) {
  // A plug-in may have filled its texts to the last byte.
  host::TerminateField(node->AudioTitle);
  host::TerminateField(node->AudioDataString);
  host::CopyToField(node->AudioType, audioType);
  // An empty title is shown as <Unknown>.
  if (node->AudioTitle[0] == '\0') host::CopyToField(node->AudioTitle, "<Unknown>");
  host::CopyToField(node->ResourceType, resourceType);
  host::CopyToField(node->ResourceName, path);
  host::CopyToField(node->ResourceDataString, dataString);
  node->SortKey = 0;
}

std::string FoundFilesText(DWORD count) {
  // A count of 0 gives "Found no files." and a count of 5 gives "Found 5 files."
  return count == 0 ? std::string("Found no files.")
                    : host::Format("Found %lu files.", static_cast<unsigned long>(count));
}

}  // namespace kvl::scan
