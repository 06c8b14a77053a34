// How setting values are read from their INI texts. Platform-free.
#pragma once

#include <optional>
#include <string_view>

namespace kvl::host {

// A switch is off only when its text is "off" in any letter case.
bool SwitchIsOn(std::string_view text);

// A decimal integer, or nothing when the text is not one.
std::optional<long> ParseInteger(std::string_view text);

}  // namespace kvl::host
