/*
 * Loads and saves a plug-in's switch options in an INI file through the Windows private-profile
 * calls, one key per spec in the given section. Each option is written as "on" or "off" and read
 * back through the host's switch rule.
 */
#include "plugins/audio/frame/plugin_options.h"

#include <windows.h>

#include "host/plugins/ini_rules.h"

namespace kvl::audio {

namespace {

constexpr DWORD kValueSize = 40;

const char* SwitchText(bool on) { return on ? "on" : "off"; }

}  // namespace

void LoadOptions(OptionsView options, const char* iniPath, const char* section) {
  for (size_t i = 0; i < options.specs.size(); ++i) {
    const OptionSpec& wanted = options.specs[i];
    if (iniPath == nullptr) {
      options.values[i] = wanted.default_on;
      continue;
    }
    char text[kValueSize] = {};
    // The default's own text is the fallback, so a missing key turns into the default once it
    // passes SwitchIsOn.
    GetPrivateProfileStringA(section, wanted.key, SwitchText(wanted.default_on), text, kValueSize, iniPath);
    options.values[i] = host::SwitchIsOn(text);
  }
}

void SaveOptions(OptionsView options, const char* iniPath, const char* section) {
  if (iniPath == nullptr) return;
  for (size_t i = 0; i < options.specs.size(); ++i) {
    WritePrivateProfileStringA(section, options.specs[i].key, SwitchText(options.values[i]), iniPath);
  }
}

}  // namespace kvl::audio
