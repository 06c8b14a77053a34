// Which node plays after an item has ended. Platform-free.
#pragma once

#include <cstdint>
#include <optional>

namespace kvl::player {

// Repeat modes are held as their menu command numbers.
inline constexpr int kRepeatOff = 1023;
inline constexpr int kRepeatOne = 1024;
inline constexpr int kRepeatAll = 1025;

struct AdvanceSettings {
  bool playNext = true;
  int repeat = kRepeatAll;
  bool shuffle = false;
};

// The index (from 0) of the node to play after the node at `current` ended
// in a list of `count` nodes, or nothing when playback stops. `random` is
// the next value of the random generator (used only when shuffling).
std::optional<uint32_t> NextAfterEnd(const AdvanceSettings& settings, uint32_t current,
                                     uint32_t count, uint32_t random);

}  // namespace kvl::player
