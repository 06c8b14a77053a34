// The INI reading rules of the program's settings: the ones it shares with
// the plug-ins (plugin/kvl_ini_rules.h), under the host's names.
#pragma once

#include "plugin/kvl_ini_rules.h"

namespace kvl::host {

using kvl::ParseInteger;
using kvl::SwitchIsOn;

}  // namespace kvl::host
