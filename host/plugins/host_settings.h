// The settings the host core needs wherever it runs: where the program and
// its INI file are, the plug-in directories and the multiple-plug-in
// switches.
#pragma once

#include <string>

#include "host/plugins/probe_rounds.h"

namespace kvl::host {

struct ProgramLocation {
  std::string directory;  // up to and including the last separator
  std::string iniPath;
};

// The running program's directory and its INI file (program path with the
// extension ".ini"); `iniName` replaces the file name when given.
ProgramLocation LocateProgram(const char* iniName = nullptr);

std::string ReadIniText(const std::string& ini, const char* section, const char* key,
                        const std::string& fallback, size_t size = 260);
bool ReadIniSwitch(const std::string& ini, const char* section, const char* key, bool fallback);

struct PluginDirectories {
  std::string audio;
  std::string resource;
};

// PluginDirectories/AFPlugins and RFPlugins; default: program directory + "Plugins\" ("Plugins/").
PluginDirectories ReadPluginDirectories(const ProgramLocation& program);

// AllowMultiplePlugins/AFPlugins and RFPlugins; both off by default.
ProbeSettings ReadProbeSettings(const std::string& ini);

}  // namespace kvl::host
