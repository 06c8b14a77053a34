/*
 * Reads the host's settings from its INI file. LocateProgram derives the program's directory and
 * INI path from platform::ProgramFile, and the other readers take that path. ReadIniText goes to
 * platform::ReadSetting, and ReadIniSwitch builds on it for the on/off keys.
 */
#include "host/plugins/host_settings.h"

#include "host/plugins/ini_rules.h"
#include "host/plugins/text_fields.h"
#include "platform/files.h"
#include "platform/settings.h"

namespace kvl::host {

ProgramLocation LocateProgram(const char* iniName) {
  std::string path = platform::ProgramFile();
  ProgramLocation location;
  location.directory = std::string(DirectoryPart(path));
  // Given a name, the INI sits in the program's directory under that name; otherwise
  // IniPathForProgram derives it from the full program path.
  location.iniPath = iniName != nullptr ? location.directory + iniName : IniPathForProgram(path);
  return location;
}

std::string ReadIniText(const std::string& ini, const char* section, const char* key,
                        const std::string& fallback, size_t size) {
  // `size` is passed on unchanged to platform::ReadSetting, with 260 as the default.
  return platform::ReadSetting(ini.c_str(), section, key, fallback.c_str(), size);
}

bool ReadIniSwitch(const std::string& ini, const char* section, const char* key, bool fallback) {
  // A marker no user writes tells a missing key from an empty one.
  static const char kMissing[] = "\x01missing";
  std::string text = ReadIniText(ini, section, key, kMissing);
  // Getting the marker back means the key is absent. An empty value goes on to SwitchIsOn, which
  // counts it as on.
  if (text == kMissing) return fallback;
  return SwitchIsOn(text);
}

PluginDirectories ReadPluginDirectories(const ProgramLocation& program) {
  const char separator = platform::PathSeparator();
  // Both plug-in keys share this default, built with the platform's own separator.
  std::string fallback = program.directory + "Plugins" + separator;
  PluginDirectories dirs;
  dirs.audio = WithTrailingSeparator(
      ReadIniText(program.iniPath, "PluginDirectories", "AFPlugins", fallback), separator);
  dirs.resource = WithTrailingSeparator(
      ReadIniText(program.iniPath, "PluginDirectories", "RFPlugins", fallback), separator);
  return dirs;
}

ProbeSettings ReadProbeSettings(const std::string& ini) {
  ProbeSettings settings;
  // The key names match those under PluginDirectories, but here they sit in section
  // AllowMultiplePlugins.
  settings.multipleAudioPlugins = ReadIniSwitch(ini, "AllowMultiplePlugins", "AFPlugins", false);
  settings.multipleResourcePlugins =
      ReadIniSwitch(ini, "AllowMultiplePlugins", "RFPlugins", false);
  return settings;
}

}  // namespace kvl::host
