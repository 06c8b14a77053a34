/*
 * Turns an option's value into the text stored for it and back, by the option's kind: switches as
 * "on" or "off", choices as the text at their index, and numbers in decimal. Text that names no
 * choice, or gives no number within the spec's minimum and maximum, yields the spec's default
 * value.
 */
#include "plugins/audio/frame/option_texts.h"

#include "plugin/kvl_ini_rules.h"

namespace kvl::audio {

std::string OptionText(const OptionSpec& spec, long value) {
  switch (spec.kind) {
    case OptionKind::kSwitch:
      return value != 0 ? "on" : "off";
    case OptionKind::kChoice:
      // A negative or too large index, e.g. 3 with three choices, shows the default choice
      // instead.
      if (value < 0 || size_t(value) >= spec.choices.size()) value = spec.default_value;
      return spec.choices.empty() ? std::string() : spec.choices[size_t(value)].text;
    case OptionKind::kNumber:
      return std::to_string(value);
  }
  return {};
}

long OptionValue(const OptionSpec& spec, std::string_view text) {
  switch (spec.kind) {
    case OptionKind::kSwitch:
      return SwitchIsOn(text) ? 1 : 0;
    case OptionKind::kChoice:
      for (size_t i = 0; i < spec.choices.size(); ++i) {
        if (text == spec.choices[i].text) return long(i);
      }
      return spec.default_value;
    case OptionKind::kNumber: {
      std::optional<long> number = ParseInteger(text);
      if (!number || *number < spec.minimum || *number > spec.maximum) return spec.default_value;
      return *number;
    }
  }
  return spec.Default();
}

}  // namespace kvl::audio
