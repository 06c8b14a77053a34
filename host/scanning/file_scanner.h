// Scans files for embedded audio through the loaded plug-ins: every member
// a resource plug-in lists is read in 64000-byte blocks through the
// plug-in's own handle, searched for the audio plug-ins' ID strings, and
// each hit is offered to that audio plug-in's ProbeAt. Every item a
// plug-in verifies is completed and handed to the sink (KVL appends it to
// the playlist, kvlcli prints it).
#pragma once

#include <string>
#include <vector>

#include "host/plugins/plugin_manager.h"
#include "host/plugins/probe_rounds.h"
#include "host/scanning/block_scanner.h"
#include "host/scanning/scan_progress.h"

namespace kvl::scan {

class FileScanner {
 public:
  // `settings.multipleResourcePlugins` is AllowMultiplePlugins/RFPlugins.
  FileScanner(const host::PluginManager& plugins, const host::ProbeSettings& settings,
              ScanProgress& progress, host::NodeSink sink);

  // Offers the file to the resource plug-ins (archive plug-ins first, the
  // plain-file plug-in when none listed it or several are allowed) and
  // scans every member listed. Returns the number of items found.
  DWORD ScanFile(const char* path);

  // Scans one member; reports a member that cannot be opened. Returns the
  // number of items found.
  DWORD ScanEntry(ResourceFilePlugin* resource, const char* path, const char* dataString);

 private:
  bool ScanListedEntries(ResourceFilePlugin* resource, const char* path, DWORD& count);

  const host::PluginManager& plugins_;
  host::ProbeSettings settings_;
  ScanProgress& progress_;
  host::NodeSink sink_;
  BlockScanner scanner_;
  std::vector<uint8_t> buffer_;
};

// Fills what the host owes a node that ProbeAt returned; an empty title
// becomes "<Unknown>".
void CompleteScannedNode(PlaylistNode* node, const char* audioType, const char* resourceType,
                         const char* path, const char* dataString);

// The information box text at the end of a scan command.
std::string FoundFilesText(DWORD count);  // "Found %lu files." or "Found no files."

}  // namespace kvl::scan
