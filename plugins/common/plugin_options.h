// A plug-in's options, kept in the host's INI file in the section named by
// the plug-in's description, loaded by Init, changed only by the Config
// dialog's OK and saved by Shutdown. An option is a switch ("on"/"off", a
// check box), a choice among fixed texts (radio buttons) or a number (an
// edit box).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace kvl::common {

enum class OptionKind { kSwitch, kChoice, kNumber };

// One text of a choice option and its radio button in "Config".
struct OptionChoice {
  const char* text;  // as written in the INI file, compared case-sensitively
  int radio_button;
};

struct OptionSpec {
  const char* key;   // INI key, e.g. "UseClipping"
  bool default_on;   // switches
  int check_box;     // switches: the check box; numbers: the edit box
  OptionKind kind = OptionKind::kSwitch;
  std::span<const OptionChoice> choices = {};  // choices, in radio-button order
  long default_value = 0;  // choices: index into `choices`; numbers: the value
  long minimum = 0;        // numbers: values outside [minimum, maximum]
  long maximum = 0;        //   read from the INI file take the default

  constexpr long Default() const { return kind == OptionKind::kSwitch ? (default_on ? 1 : 0) : default_value; }
};

// A choice among `choices` (value: the index), `default_index` when the INI
// text is none of them.
constexpr OptionSpec ChoiceOption(const char* key, std::span<const OptionChoice> choices, long default_index) {
  return {key, false, 0, OptionKind::kChoice, choices, default_index};
}

// A number in [minimum, maximum] shown in the edit box `edit_box`.
constexpr OptionSpec NumberOption(const char* key, long default_value, long minimum, long maximum, int edit_box) {
  return {key, false, edit_box, OptionKind::kNumber, {}, default_value, minimum, maximum};
}

// The specs of every option and their current values, side by side. A
// switch's value is 1 (on) or 0 (off).
struct OptionsView {
  std::span<const OptionSpec> specs;
  std::span<long> values;

  // The value of the option with INI key `key`; `absent` when there is none.
  long ValueOf(std::string_view key, long absent = 0) const {
    for (size_t i = 0; i < specs.size(); ++i) {
      if (key == specs[i].key) return values[i];
    }
    return absent;
  }
  // A switch by its INI key; false when the plug-in has no such option.
  bool IsOn(std::string_view key) const { return ValueOf(key) != 0; }
};

// The library-wide option values of one plug-in, starting at the defaults.
template <size_t N>
class OptionTable {
 public:
  explicit constexpr OptionTable(const OptionSpec (&specs)[N]) : specs_(specs) {
    for (size_t i = 0; i < N; ++i) values_[i] = specs[i].Default();
  }
  // A switch: on or off.
  bool operator[](size_t index) const { return values_[index] != 0; }
  // A choice's index or a number.
  long Value(size_t index) const { return values_[index]; }
  OptionsView View() { return {std::span<const OptionSpec>(specs_, N), std::span<long>(values_, N)}; }

 private:
  const OptionSpec (&specs_)[N];
  long values_[N] = {};
};

// Every option from the INI file; a missing key gives the default. A
// switch is off only for "off" in any letter case; a choice's unknown text
// and a number that is not one or out of range give the default. Without
// an INI path every option takes its default.
void LoadOptions(OptionsView options, const char* iniPath, const char* section);

// Writes every option ("on"/"off", the choice's text, the number); nothing
// without an INI path.
void SaveOptions(OptionsView options, const char* iniPath, const char* section);

}  // namespace kvl::common
