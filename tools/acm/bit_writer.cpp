/*
 * Packs values into a growing byte vector one bit at a time, appending a zeroed byte each time the
 * bit count reaches a multiple of eight and setting bits from the lowest up.
 */
#include "tools/acm/bit_writer.h"

namespace kvl::acm {

void BitWriter::Put(uint32_t value, int bits) {
  for (int i = 0; i < bits; ++i) {
    if (bit_count_ % 8 == 0) bytes_.push_back(0);
    if ((value >> i) & 1) bytes_.back() |= uint8_t(1u << (bit_count_ % 8));
    ++bit_count_;
  }
}

}  // namespace kvl::acm
