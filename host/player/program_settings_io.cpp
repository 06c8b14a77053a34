/*
 * Connects the platform-free settings rules to a real INI file. IniFileLookup wraps
 * platform::ReadSetting in an IniLookup that reports missing keys as nullopt, and WriteIniEntries
 * writes entries one at a time in their order. The playlist helpers read and write the [Playlist]
 * LastPlaylist and LastNode keys through these two.
 */
#include "host/player/program_settings_io.h"

#include "platform/settings.h"

namespace kvl::player {

namespace {

// A marker no user writes tells a missing key from an empty one.
constexpr char kMissing[] = "\x01missing";

}  // namespace

IniLookup IniFileLookup(const std::string& iniPath) {
  // The lambda holds its own copy of iniPath, so the lookup stays usable after the caller's string
  // is gone.
  return [iniPath](std::string_view section, std::string_view key) -> std::optional<std::string> {
    std::string value = platform::ReadSetting(iniPath.c_str(), std::string(section).c_str(),
                                              std::string(key).c_str(), kMissing, 260);
    // An empty key stays an empty string and counts as present. Only the marker text comes back as
    // nullopt.
    if (value == kMissing) return std::nullopt;
    return value;
  };
}

void WriteIniEntries(const std::string& iniPath, const std::vector<IniEntry>& entries) {
  for (const IniEntry& e : entries) {
    platform::WriteSetting(iniPath.c_str(), e.section.c_str(), e.key.c_str(), e.value.c_str());
  }
}

PlaybackSettings ReadPlaybackSettings(const std::string& iniPath) {
  // With 0 drives any CDDrive index falls back to 0, but only the playback part is kept.
  return ReadProgramSettings(IniFileLookup(iniPath), 0).playback;
}

LastPlaylist ReadLastPlaylist(const std::string& iniPath) {
  IniLookup ini = IniFileLookup(iniPath);
  LastPlaylist last;
  // A missing LastPlaylist gives an empty path.
  last.path = ini("Playlist", "LastPlaylist").value_or("");
  // A missing or non-decimal LastNode gives node 0, and the long is narrowed to int.
  last.node = static_cast<int>(ReadNumber(ini("Playlist", "LastNode"), 0));
  return last;
}

void WriteLastPlaylist(const std::string& iniPath, const LastPlaylist& last) {
  WriteIniEntries(iniPath, {{"Playlist", "LastPlaylist", last.path},
                            {"Playlist", "LastNode", std::to_string(last.node)}});
}

}  // namespace kvl::player
