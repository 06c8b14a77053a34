/*
 * Turns an option's value into the text saved in the INI file, and turns a saved text back into a
 * value, by the option's kind. For a choice, a saved text that matches none of its texts, and a
 * value outside its list, both fall back to the option's default.
 */
#include "plugins/common/option_texts.h"

#include "plugin/kvl_ini_rules.h"

namespace kvl::common {

std::string OptionText(const OptionSpec& form, long value) {
  switch (form.kind) {
    case OptionKind::kSwitch:
      return value != 0 ? "on" : "off";
    case OptionKind::kChoice:
      // An index outside the list writes the default choice's text instead.
      if (value < 0 || size_t(value) >= form.choices.size()) value = form.default_value;
      return form.choices.empty() ? std::string() : form.choices[size_t(value)].text;
    case OptionKind::kNumber:
      return std::to_string(value);
  }
  return {};
}

long OptionValue(const OptionSpec& form, std::string_view text) {
  switch (form.kind) {
    case OptionKind::kSwitch:
      return SwitchIsOn(text) ? 1 : 0;
    case OptionKind::kChoice:
      for (size_t i = 0; i < form.choices.size(); ++i) {
        // Only an exact match counts: "On" does not match a choice written "on".
        if (text == form.choices[i].text) return long(i);
      }
      return form.default_value;
    case OptionKind::kNumber: {
      std::optional<long> number = ParseInteger(text);
      if (!number || *number < form.minimum || *number > form.maximum) return form.default_value;
      return *number;
    }
  }
  return form.Default();
}

}  // namespace kvl::common
