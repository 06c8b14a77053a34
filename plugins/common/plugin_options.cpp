#include "plugins/common/plugin_options.h"

#include "platform/settings.h"
#include "plugins/common/option_texts.h"

namespace kvl::common {

namespace {

// Switches and numbers are read into 40 characters, choices into 256.
size_t ValueSize(const OptionSpec& form) { return form.kind == OptionKind::kChoice ? 256 : 40; }

// Whether the section has no line at all (or the file no such section, or
// there is no file): every key of it then reads as its default. One look
// at the section spares asking for each key, which opens the file each
// time (a third of a millisecond under Wine, for a dozen plug-ins' options
// at every start).
bool SectionHasNoLines(const char* iniPath, const char* section) {
  return platform::SectionIsEmpty(iniPath, section);
}

}  // namespace

void LoadOptions(OptionsView options, const char* iniPath, const char* section) {
  const bool defaults = iniPath == nullptr || SectionHasNoLines(iniPath, section);
  for (size_t i = 0; i < options.specs.size(); ++i) {
    const OptionSpec& wanted = options.specs[i];
    if (defaults) {
      options.values[i] = wanted.Default();
      continue;
    }
    std::string fallback = OptionText(wanted, wanted.Default());
    std::string text = platform::ReadSetting(iniPath, section, wanted.key, fallback.c_str(), ValueSize(wanted));
    options.values[i] = OptionValue(wanted, text.c_str());
  }
}

void SaveOptions(OptionsView options, const char* iniPath, const char* section) {
  if (iniPath == nullptr) return;
  for (size_t i = 0; i < options.specs.size(); ++i) {
    std::string text = OptionText(options.specs[i], options.values[i]);
    platform::WriteSetting(iniPath, section, options.specs[i].key, text.c_str());
  }
}

}  // namespace kvl::common
