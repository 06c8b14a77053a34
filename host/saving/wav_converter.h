// Converting one playlist node to a RIFF WAVE file: the node is opened as
// for playback, its PCM is written as it is (wave format tag 1) or
// compressed into the chosen tag (compressor.h).
// Progress and status texts go to the open progress window; Skip, Cancel
// and every failure leave no output file, and an existing file of the same
// name is replaced only by a complete new one. A codec that works in
// blocks gets the item's last, shorter piece padded with silence (the
// "fact" count stays the item's own frames), and an item whose file would
// pass the 4 GB a RIFF WAVE file can describe fails instead of wrapping its
// size fields.
#pragma once

#include <cstdint>
#include <string>

#include "host/saving/output_file.h"
#include "plugin/kvl_plugin.h"

namespace kvl::saving {

enum class SaveOutcome {
  kSaved,
  kSkipped,  // Skip or Cancel, or the target directory was not created
  kFailed,   // reported once through the host's report sink
};

// `target.path` becomes the name written (see OutputTarget).
SaveOutcome ConvertNodeToWav(HWND progress, PlaylistNode* node, OutputTarget& target, uint32_t tag);
// Writes to `path`, replacing an existing file of that name.
SaveOutcome ConvertNodeToWav(HWND progress, PlaylistNode* node, const std::string& path, uint32_t tag);

}  // namespace kvl::saving
