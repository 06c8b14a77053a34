/*
 * Picks the index to play once a node ends. Shuffle comes first, then repeat-one, then the
 * following node, and the list wraps to 0 only under repeat-all.
 */
#include "host/player/advance_rule.h"

namespace kvl::player {

std::optional<uint32_t> NextAfterEnd(const AdvanceSettings& settings, uint32_t current,
                                     uint32_t count, uint32_t random) {
  if (!settings.playNext || count == 0 || current >= count) return std::nullopt;
  // Shuffle may pick the node that just ended; for example, random 7 with count 5 gives index 2.
  if (settings.shuffle) return random % count;
  if (settings.repeat == kRepeatOne) return current;
  if (current + 1 < count) return current + 1;
  if (settings.repeat == kRepeatAll) return 0;
  return std::nullopt;
}

}  // namespace kvl::player
