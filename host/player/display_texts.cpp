/*
 * Builds the play window's display strings from seconds or milliseconds. The slider scale places
 * the eight time marks and six ticks at sevenths of the node's length, and it turns a slider
 * position back into a time.
 */
#include "host/player/display_texts.h"

#include <cstdio>

#include "host/player/slider_scale.h"

namespace kvl::player {

std::string ShortTime(uint32_t s) {
  char text[32];
  if (s >= 3600) {
    std::snprintf(text, sizeof text, "%lu:%02lu:%02lu", (unsigned long)(s / 3600),
                  (unsigned long)(s / 60 % 60), (unsigned long)(s % 60));
  } else {
    // Below an hour, the % 60 on the minutes changes nothing, and no hour field is printed.
    std::snprintf(text, sizeof text, "%lu:%02lu", (unsigned long)(s / 60 % 60),
                  (unsigned long)(s % 60));
  }
  return text;
}

std::string LongTime(uint32_t s) {
  char text[32];
  std::snprintf(text, sizeof text, "%02lu:%02lu:%02lu", (unsigned long)(s / 3600),
                (unsigned long)(s / 60 % 60), (unsigned long)(s % 60));
  return text;
}

std::array<std::string, 8> MarkTexts(int32_t total) {
  std::array<std::string, 8> marks;
  if (total == kUnknownTime) return marks;
  marks[0] = ShortTime(0);
  for (int n = 1; n <= 6; ++n) {
    // Mark n shows n sevenths of the total milliseconds as seconds; for total 70000 ms, mark 1 is
    // 10 s, shown as "0:10".
    marks[n] = ShortTime(static_cast<uint32_t>(MulDivSigned(n, total, 7000)));
  }
  marks[7] = ShortTime(static_cast<uint32_t>(total) / 1000);
  return marks;
}

std::array<int, 6> TickPositions() {
  std::array<int, 6> ticks{};
  // Ticks split kSliderRange into sevenths, so tick n - 1 sits under mark n.
  for (int n = 1; n <= 6; ++n) ticks[n - 1] = MulDivSigned(n, kSliderRange, 7);
  return ticks;
}

std::string PlayStateText(bool hasNode, const char* state, uint32_t index, uint32_t count) {
  if (!hasNode) return "Idle";
  // The index is printed as given, so the caller supplies it counted from 1.
  return std::string(state) + ": " + std::to_string(index) + "/" + std::to_string(count);
}

std::string TitleText(const char* title, int32_t total) {
  if (total == kUnknownTime) return title;
  return std::string(title) + " (" + ShortTime(static_cast<uint32_t>(total) / 1000) + ")";
}

int32_t DisplayedTime(int sliderPos, bool hasNode, int32_t total, bool remaining, int32_t played) {
  if (!hasNode) return 0;
  // At an unknown length the slider position has no meaning, so the played time is shown instead,
  // with negative values shown as 0.
  if (total == kUnknownTime) return played > 0 ? played : 0;
  int32_t t = TimeFromSliderPos(sliderPos, total);
  // Remaining mode counts down from the total.
  return remaining ? total - t : t;
}

}  // namespace kvl::player
