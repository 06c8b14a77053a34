// Reading and writing the program's settings in its INI file, and applying
// the priorities they name.
#pragma once

#include <string>
#include <vector>

#include "host/player/program_settings.h"
#include "host/plugins/host_settings.h"

namespace kvl::player {

// The keys of an INI file through the platform's settings file.
IniLookup IniFileLookup(const std::string& iniPath);
void WriteIniEntries(const std::string& iniPath, const std::vector<IniEntry>& entries);

// The letters of the CD drives, from A to Z (none without drive letters).
std::string CdDriveLetters();

// Everything ReadSettings reads, including what the host core reads.
struct AllSettings {
  ProgramSettings program;
  host::PluginDirectories pluginDirs;
  host::ProbeSettings probe;
};

// Reads every setting and applies PriorityClass and MainPriority to the
// process and the calling thread (Windows only, as WriteSettings).
AllSettings ReadSettings(const host::ProgramLocation& location);

// Writes every setting; the process class and the calling thread's
// priority as the system reports them.
void WriteSettings(const std::string& iniPath, const AllSettings& settings);

// Only the [Playback] and [Playlist] values the engine reads (kvlcli).
PlaybackSettings ReadPlaybackSettings(const std::string& iniPath);

struct LastPlaylist {
  std::string path;
  int node = 0;
};
LastPlaylist ReadLastPlaylist(const std::string& iniPath);
void WriteLastPlaylist(const std::string& iniPath, const LastPlaylist& last);

}  // namespace kvl::player
