// How option values are written to and read from their INI texts.
// Platform-free.
#pragma once

#include <string>
#include <string_view>

#include "plugins/common/plugin_options.h"

namespace kvl::common {

// The text written for a value.
std::string OptionText(const OptionSpec& form, long value);

// The value an INI text stands for.
long OptionValue(const OptionSpec& form, std::string_view text);

}  // namespace kvl::common
