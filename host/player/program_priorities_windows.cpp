// Reading and writing every setting, with the process and thread
// priorities they name: KVL's start-up and shutdown, Windows only.
#include <windows.h>

#include "host/player/program_settings_io.h"

namespace kvl::player {

// The priority class and the main thread's priority are applied to the running process and the
// calling thread as soon as they are read, before the caller gets the settings back.
AllSettings ReadSettings(const host::ProgramLocation& location) {
  AllSettings all;
  // The number of CD drive letters bounds the CDDrive key: an index at or past it reads as drive
  // 0.
  all.program = ReadProgramSettings(IniFileLookup(location.iniPath),
                                    static_cast<int>(CdDriveLetters().size()));
  all.pluginDirs = host::ReadPluginDirectories(location);
  all.probe = host::ReadProbeSettings(location.iniPath);
  SetPriorityClass(GetCurrentProcess(), all.program.priorityClass);
  SetThreadPriority(GetCurrentThread(), all.program.mainPriority);
  return all;
}

// The two priorities are taken from the process and the calling thread as they stand now, not from
// settings.program, so whatever priority is in force at shutdown is what gets saved.
void WriteSettings(const std::string& iniPath, const AllSettings& settings) {
  ProgramSettings program = settings.program;
  program.priorityClass = GetPriorityClass(GetCurrentProcess());
  program.mainPriority = GetThreadPriority(GetCurrentThread());
  std::vector<IniEntry> entries = ProgramSettingsEntries(program);
  // Switches are written as "on" or "off", the same words OnOff in the program settings uses.
  auto onOff = [](bool on) { return std::string(on ? "on" : "off"); };
  entries.push_back({"AllowMultiplePlugins", "AFPlugins", onOff(settings.probe.multipleAudioPlugins)});
  entries.push_back(
      {"AllowMultiplePlugins", "RFPlugins", onOff(settings.probe.multipleResourcePlugins)});
  entries.push_back({"PluginDirectories", "AFPlugins", settings.pluginDirs.audio});
  entries.push_back({"PluginDirectories", "RFPlugins", settings.pluginDirs.resource});
  WriteIniEntries(iniPath, entries);
}

}  // namespace kvl::player
