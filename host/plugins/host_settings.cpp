#include "host/plugins/host_settings.h"

#include <windows.h>

#include <vector>

#include "host/plugins/ini_rules.h"
#include "host/plugins/text_fields.h"

namespace kvl::host {

ProgramLocation LocateProgram(const char* iniName) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  ProgramLocation location;
  location.directory = std::string(DirectoryPart(path));
  location.iniPath = iniName != nullptr ? location.directory + iniName : IniPathForProgram(path);
  return location;
}

std::string ReadIniText(const std::string& ini, const char* section, const char* key,
                        const std::string& fallback, size_t size) {
  std::vector<char> buffer(size, '\0');
  GetPrivateProfileStringA(section, key, fallback.c_str(), buffer.data(),
                           static_cast<DWORD>(buffer.size()), ini.c_str());
  return buffer.data();
}

bool ReadIniSwitch(const std::string& ini, const char* section, const char* key, bool fallback) {
  // A marker no user writes tells a missing key from an empty one.
  static const char kMissing[] = "\x01missing";
  std::string text = ReadIniText(ini, section, key, kMissing);
  if (text == kMissing) return fallback;
  return SwitchIsOn(text);
}

PluginDirectories ReadPluginDirectories(const ProgramLocation& program) {
  std::string fallback = program.directory + "Plugins\\";
  PluginDirectories dirs;
  dirs.audio = WithTrailingBackslash(
      ReadIniText(program.iniPath, "PluginDirectories", "AFPlugins", fallback));
  dirs.resource = WithTrailingBackslash(
      ReadIniText(program.iniPath, "PluginDirectories", "RFPlugins", fallback));
  return dirs;
}

ProbeSettings ReadProbeSettings(const std::string& ini) {
  ProbeSettings settings;
  settings.multipleAudioPlugins = ReadIniSwitch(ini, "AllowMultiplePlugins", "AFPlugins", false);
  settings.multipleResourcePlugins =
      ReadIniSwitch(ini, "AllowMultiplePlugins", "RFPlugins", false);
  return settings;
}

}  // namespace kvl::host
