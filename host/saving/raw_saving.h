// Saving one playlist node's bytes unchanged: the byte range [Start,
// Start + Length) of the member that holds it, copied in 64000-byte blocks
// under the open progress window. Like conversion, a failed, skipped or
// cancelled item leaves no file and keeps an existing one.
#pragma once

#include <string>

#include "host/saving/output_file.h"
#include "host/saving/wav_converter.h"
#include "plugin/kvl_plugin.h"

namespace kvl::saving {

// `target.path` becomes the name written (see OutputTarget).
SaveOutcome SaveNodeRaw(HWND progress, PlaylistNode* node, OutputTarget& target);
// Writes to `path`, replacing an existing file of that name.
SaveOutcome SaveNodeRaw(HWND progress, PlaylistNode* node, const std::string& path);

}  // namespace kvl::saving
