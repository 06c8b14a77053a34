// Decodes a node to a PCM RIFF WAVE file in 64000-byte blocks. The file is
// written under a temporary name and replaces the target only when
// complete; on any failure nothing is left behind.
#pragma once

#include <windows.h>

#include <string>

#include "plugin/kvl_plugin.h"

namespace kvl::saving {

// Reports failures through the host's report sink; true on success.
bool DecodeNodeToPcmWav(HWND owner, PlaylistNode* node, const std::string& outPath);

}  // namespace kvl::saving
