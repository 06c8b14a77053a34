// The "Config" dialog of a plug-in with options: an auto check box per
// switch, radio buttons per choice, an edit box per number. OK stores them into the options (result 1), Cancel and a
// close request change nothing (result 0), the "&Defaults" button (its id
// differs between plug-ins; 0 for none) only sets the boxes. The options
// reach the INI file at Shutdown.
#pragma once

#include <windows.h>

#include "plugins/common/plugin_options.h"

namespace kvl::common {

int ShowConfigDialog(HINSTANCE instance, HWND owner, OptionsView options, int defaults_button);

}  // namespace kvl::common
