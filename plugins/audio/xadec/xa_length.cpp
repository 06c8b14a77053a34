#include "plugins/audio/xadec/xa_length.h"

#include "plugins/common/mul_div.h"

namespace kvl::xadec {

uint32_t XaTimeMs(const XaHeader& header) {
  // The data always decodes to 16-bit samples, whatever bits the header
  // states.
  uint64_t bits_per_second = uint64_t(header.sample_rate) * header.channels * 16;
  return common::MulDivRound(8000, header.output_size, bits_per_second);
}

uint32_t XaItemLength(uint32_t output_size, uint16_t channels) {
  if (channels == 0) return kXaHeaderSize;
  uint32_t data_bytes = output_size / 4;
  uint32_t per_block = 14u * channels;
  uint32_t blocks = data_bytes / per_block;
  uint32_t partial = data_bytes % per_block != 0 ? channels : 0;
  return 15u * channels * blocks + partial + kXaHeaderSize;
}

}  // namespace kvl::xadec
