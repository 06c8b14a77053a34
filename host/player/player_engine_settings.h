// The playback settings the player engine reads. Platform-free.
#pragma once

#include <cstdint>

#include "host/player/advance_rule.h"

namespace kvl::player {

struct PlaybackSettings : AdvanceSettings {
  bool introScan = false;
  uint32_t introScanLengthMs = 10000;
  int deviceId = -1;                 // -1: the system's default device
  uint32_t bufferSize = 256 * 1024;  // bytes per buffer
  int playbackPriority = 0;
};

}  // namespace kvl::player
