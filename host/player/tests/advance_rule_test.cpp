/*
 * Checks NextAfterEnd against a table. Each row holds the settings, the current node, the node
 * count and a random number, and gives the expected next node or none.
 */
#include "host/player/advance_rule.h"

#include <gtest/gtest.h>

namespace kvl::player {
namespace {

struct AdvanceCase {
  AdvanceSettings settings;
  uint32_t current, count, random;
  std::optional<uint32_t> next;
};

TEST(NextAfterEnd, FollowsPlayNextShuffleAndRepeat) {
  // The settings in each row are PlayNext, repeat and shuffle, in that order. With shuffle on, the
  // next node is the random number modulo the count, as 7 mod 3 = 1 and 5 mod 3 = 2 show.
  const AdvanceCase cases[] = {
      {{true, kRepeatOff, false}, 0, 3, 0, 1u},
      {{true, kRepeatOff, false}, 2, 3, 0, std::nullopt},  // last node, no repeat
      {{true, kRepeatAll, false}, 2, 3, 0, 0u},
      {{true, kRepeatOne, false}, 1, 3, 0, 1u},
      {{true, kRepeatOne, true}, 1, 3, 7, 1u},             // shuffle wins: 7 mod 3
      {{true, kRepeatOff, true}, 2, 3, 5, 2u},             // the same node may come again
      {{false, kRepeatAll, true}, 0, 3, 5, std::nullopt},  // PlayNext off
      {{true, kRepeatAll, false}, 0, 0, 0, std::nullopt},  // empty list
  };
  for (const AdvanceCase& c : cases) {
    // The message names the failing row by its inputs, since the rows have no names.
    EXPECT_EQ(NextAfterEnd(c.settings, c.current, c.count, c.random), c.next)
        << "current " << c.current << " repeat " << c.settings.repeat << " shuffle "
        << c.settings.shuffle << " playNext " << c.settings.playNext;
  }
}

}  // namespace
}  // namespace kvl::player
