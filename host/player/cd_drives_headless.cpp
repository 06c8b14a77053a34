#include "host/player/program_settings_io.h"

namespace kvl::player {

// No drive letters here, so no CD drives among them.
std::string CdDriveLetters() { return {}; }

}  // namespace kvl::player
