// The play window's texts: time formats, slider marks, status parts and
// the time display. Platform-free.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kvl::player {

inline constexpr char kIdleTitle[] = "KVL v1.32";

// "m:ss", or "h:mm:ss" from an hour on.
std::string ShortTime(uint32_t seconds);
// "hh:mm:ss".
std::string LongTime(uint32_t seconds);

// The eight texts under the slider for a node of `total` ms; all empty when
// the time is unknown (-1).
std::array<std::string, 8> MarkTexts(int32_t total);
// The slider's tick positions between the ends.
std::array<int, 6> TickPositions();

// Status part 0: "Idle" without a node, else "<state>: <index from 1>/<count>".
std::string PlayStateText(bool hasNode, const char* state, uint32_t index, uint32_t count);

// The title field: the title alone when the time is unknown, else
// "<title> (<short time>)".
std::string TitleText(const char* title, int32_t total);

// The milliseconds the time display shows for a slider position; for a
// node of unknown time, whose slider has no scale, the time played so far
// (`played`, 0 when stopped) in either mode.
int32_t DisplayedTime(int sliderPos, bool hasNode, int32_t total, bool remaining, int32_t played = 0);

}  // namespace kvl::player
