/*
 * Turns a done/total pair into the rounded percentage a bar shows and the label text for it.
 */
#include "host/ui/progress_percent.h"

namespace kvl::ui {

uint32_t BarPercent(uint32_t done, uint32_t total) {
  if (total == 0) return 0;
  // Adding total/2 rounds half up: 1/200 gives (100 + 100) / 200 = 1, while 1/201 gives 200 / 201
  // = 0.
  uint64_t p = (uint64_t{done} * 100 + total / 2) / total;
  return p > 100 ? 100 : static_cast<uint32_t>(p);
}

std::string PercentLabel(uint32_t percent) { return std::to_string(percent) + "% "; }

}  // namespace kvl::ui
