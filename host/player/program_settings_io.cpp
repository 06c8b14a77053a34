#include "host/player/program_settings_io.h"

#include <windows.h>

namespace kvl::player {

namespace {

// A marker no user writes tells a missing key from an empty one.
constexpr char kMissing[] = "\x01missing";

}  // namespace

IniLookup IniFileLookup(const std::string& iniPath) {
  return [iniPath](std::string_view section, std::string_view key) -> std::optional<std::string> {
    char buffer[260] = {};
    GetPrivateProfileStringA(std::string(section).c_str(), std::string(key).c_str(), kMissing,
                             buffer, sizeof(buffer), iniPath.c_str());
    if (std::string_view(buffer) == kMissing) return std::nullopt;
    return std::string(buffer);
  };
}

void WriteIniEntries(const std::string& iniPath, const std::vector<IniEntry>& entries) {
  for (const IniEntry& e : entries) {
    WritePrivateProfileStringA(e.section.c_str(), e.key.c_str(), e.value.c_str(), iniPath.c_str());
  }
}

std::string CdDriveLetters() {
  std::string letters;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    char root[] = {letter, ':', '\\', '\0'};
    if (GetDriveTypeA(root) == DRIVE_CDROM) letters += letter;
  }
  return letters;
}

AllSettings ReadSettings(const host::ProgramLocation& location) {
  AllSettings all;
  all.program = ReadProgramSettings(IniFileLookup(location.iniPath),
                                    static_cast<int>(CdDriveLetters().size()));
  all.pluginDirs = host::ReadPluginDirectories(location);
  all.probe = host::ReadProbeSettings(location.iniPath);
  SetPriorityClass(GetCurrentProcess(), all.program.priorityClass);
  SetThreadPriority(GetCurrentThread(), all.program.mainPriority);
  return all;
}

void WriteSettings(const std::string& iniPath, const AllSettings& settings) {
  ProgramSettings program = settings.program;
  program.priorityClass = GetPriorityClass(GetCurrentProcess());
  program.mainPriority = GetThreadPriority(GetCurrentThread());
  std::vector<IniEntry> entries = ProgramSettingsEntries(program);
  auto onOff = [](bool on) { return std::string(on ? "on" : "off"); };
  entries.push_back({"AllowMultiplePlugins", "AFPlugins", onOff(settings.probe.multipleAudioPlugins)});
  entries.push_back(
      {"AllowMultiplePlugins", "RFPlugins", onOff(settings.probe.multipleResourcePlugins)});
  entries.push_back({"PluginDirectories", "AFPlugins", settings.pluginDirs.audio});
  entries.push_back({"PluginDirectories", "RFPlugins", settings.pluginDirs.resource});
  WriteIniEntries(iniPath, entries);
}

PlaybackSettings ReadPlaybackSettings(const std::string& iniPath) {
  return ReadProgramSettings(IniFileLookup(iniPath), 0).playback;
}

LastPlaylist ReadLastPlaylist(const std::string& iniPath) {
  IniLookup ini = IniFileLookup(iniPath);
  LastPlaylist last;
  last.path = ini("Playlist", "LastPlaylist").value_or("");
  last.node = static_cast<int>(ReadNumber(ini("Playlist", "LastNode"), 0));
  return last;
}

void WriteLastPlaylist(const std::string& iniPath, const LastPlaylist& last) {
  WriteIniEntries(iniPath, {{"Playlist", "LastPlaylist", last.path},
                            {"Playlist", "LastNode", std::to_string(last.node)}});
}

}  // namespace kvl::player
