// Loading and saving playlist files of PlaylistNode records. Saving writes
// a new file beside the old one and puts it in the old one's place only
// when every line is on disk, so a failed or cancelled save leaves the
// previous playlist as it was. The playlist's name and changed flag are
// the caller's: it learns from the results what happened.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/playlist_file/relative_names.h"
#include "host/plugins/probe_rounds.h"
#include "plugin/kvl_plugin.h"

namespace kvl::zpl {

struct PlaylistFileSettings {
  bool putCd = true;    // Playlist/PutCD
  bool treatCd = true;  // Playlist/TreatCD
  int cdDrive = 0;      // Playlist/CDDrive
  // The letters of the CD drives from A to Z; the machine's drives unless
  // replaced (tests fake them).
  std::function<std::string()> cdDriveLetters;
};

// PutCD, TreatCD and CDDrive of section Playlist in the INI file (a
// CDDrive beyond the CD drives present becomes 0).
PlaylistFileSettings ReadPlaylistFileSettings(const std::string& iniPath);

class PlaylistFileProgress {
 public:
  virtual ~PlaylistFileProgress() = default;
  virtual void SetFileText(const char* /*text*/) {}  // first status line
  virtual void SetStepText(const char* /*text*/) {}  // second status line
  virtual void SetBar(DWORD /*done*/, DWORD /*total*/) {}
  virtual bool SkipRequested() { return false; }
  virtual bool CancelRequested() { return false; }
};

struct LoadResult {
  bool opened = false;  // false: reported as "Error loading playlist: %s"
  DWORD nodes = 0;      // nodes handed to the sink
};

// Reads the file line by line until its end or Skip/Cancel; every line
// becomes a zero-filled node handed to the sink. A resource name relative
// to a folder is taken relative to the playlist file's folder and the node
// gets the full path (remembered in `names` when given, for the writer).
LoadResult LoadPlaylistFile(const std::string& path, const PlaylistFileSettings& settings,
                            PlaylistFileProgress& progress, const host::NodeSink& sink,
                            RelativeNames* names = nullptr);

enum class SaveResult {
  kSaved,      // the file holds every node
  kCancelled,  // Skip or Cancel: the previous file is untouched
  kFailed,     // reported as "Error saving playlist: %s"; the previous file is untouched
};

// Writes one line per node; an empty title is first set to "<Unknown>" in
// the node. A resource name that a playlist file in the same folder gave
// relative to that folder (as `names` remembers) is written as it was
// given; every other name is written whole.
SaveResult SavePlaylistFile(const std::string& path, const std::vector<PlaylistNode*>& nodes,
                            const PlaylistFileSettings& settings, PlaylistFileProgress& progress,
                            const RelativeNames* names = nullptr);

// The nodes of a linked list from `head` on.
std::vector<PlaylistNode*> NodesFrom(PlaylistNode* head);

}  // namespace kvl::zpl
