// Lengths of an XA item derived from its header.
#pragma once

#include <cstdint>

#include "plugins/audio/xadec/xa_header.h"

namespace kvl::xadec {

// Playing time in milliseconds: the output size over the byte rate of the
// decoded PCM, rounded to nearest; -1 when it cannot be told.
uint32_t XaTimeMs(const XaHeader& header);

// Bytes of an item found at an offset inside a larger file: the header, the
// whole blocks that the output size needs and, when the output size ends
// inside a block, that block's header bytes.
uint32_t XaItemLength(uint32_t output_size, uint16_t channels);

}  // namespace kvl::xadec
