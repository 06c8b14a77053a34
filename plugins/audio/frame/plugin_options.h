// A plug-in's options: switches kept in the host's INI file in the section
// named by the plug-in's description, loaded by Init, changed only by the
// Config dialog's OK and saved by Shutdown.
#pragma once

#include <cstddef>
#include <span>

namespace kvl::audio {

struct OptionSpec {
  const char* key;   // INI key, e.g. "UseClipping"
  bool default_on;
  int check_box;     // control id in the "Config" dialog template
};

// The specs of every option and their current values, side by side.
struct OptionsView {
  std::span<const OptionSpec> specs;
  std::span<bool> values;
};

// The library-wide option values of one plug-in, starting at the defaults.
template <size_t N>
class OptionTable {
 public:
  explicit constexpr OptionTable(const OptionSpec (&specs)[N]) : specs_(specs) {
    for (size_t i = 0; i < N; ++i) values_[i] = specs[i].default_on;
  }
  bool operator[](size_t index) const { return values_[index]; }
  OptionsView View() { return {std::span<const OptionSpec>(specs_, N), std::span<bool>(values_, N)}; }

 private:
  const OptionSpec (&specs_)[N];
  bool values_[N] = {};
};

// Every option from the INI file ("off" in any letter case is off, any
// other text on, a missing key the default); without an INI path every
// option takes its default.
void LoadOptions(OptionsView options, const char* iniPath, const char* section);

// Writes every option as "on" or "off"; nothing without an INI path.
void SaveOptions(OptionsView options, const char* iniPath, const char* section);

}  // namespace kvl::audio
