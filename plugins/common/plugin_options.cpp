#include "plugins/common/plugin_options.h"

#include <windows.h>

#include "plugins/common/option_texts.h"

namespace kvl::common {

namespace {

// Switches and numbers are read into 40 characters, choices into 256.
DWORD ValueSize(const OptionSpec& form) { return form.kind == OptionKind::kChoice ? 256 : 40; }

}  // namespace

void LoadOptions(OptionsView options, const char* iniPath, const char* section) {
  for (size_t i = 0; i < options.specs.size(); ++i) {
    const OptionSpec& wanted = options.specs[i];
    if (iniPath == nullptr) {
      options.values[i] = wanted.Default();
      continue;
    }
    char text[256] = {};
    std::string fallback = OptionText(wanted, wanted.Default());
    GetPrivateProfileStringA(section, wanted.key, fallback.c_str(), text, ValueSize(wanted), iniPath);
    options.values[i] = OptionValue(wanted, text);
  }
}

void SaveOptions(OptionsView options, const char* iniPath, const char* section) {
  if (iniPath == nullptr) return;
  for (size_t i = 0; i < options.specs.size(); ++i) {
    std::string text = OptionText(options.specs[i], options.values[i]);
    WritePrivateProfileStringA(section, options.specs[i].key, text.c_str(), iniPath);
  }
}

}  // namespace kvl::common
