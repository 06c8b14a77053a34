/*
 * A linear scan returns the earliest matching entry, or 0 when no entry matches.
 */
#include "host/saving/wave_format_list.h"

namespace kvl::saving {

size_t WaveFormatIndex(const std::vector<WaveFormatEntry>& list, uint32_t tag) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].tag == tag) return i;
  }
  return 0;
}

}  // namespace kvl::saving
