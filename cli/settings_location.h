// Which settings file kvlcli reads: the one named by --ini, else KVL.ini
// beside the program, else (where the system has one) KVL.ini in the
// user's settings folder, such as ~/.config/kavrel/KVL.ini.
#pragma once

#include <string>

#include "host/plugins/host_settings.h"

namespace kvlcli {

// The settings file for `program` and the --ini option (empty when absent).
std::string SettingsFile(const kvl::host::ProgramLocation& program, const std::string& iniOption);

// The rule above in words, for the help text.
std::string SettingsFileRule();

}  // namespace kvlcli
