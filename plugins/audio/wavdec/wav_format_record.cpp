/*
 * Copies the "fmt " body into a padded format record for a codec, and sizes conversion buffers in
 * whole units.
 */
#include "plugins/audio/wavdec/wav_format_record.h"

#include <algorithm>

#include "plugins/common/little_endian.h"
#include "plugins/audio/wavdec/wav_header.h"

namespace kvl::wavdec {

std::vector<uint8_t> MakeCodecFormatRecord(std::span<const uint8_t> fmt_body) {
  std::vector<uint8_t> record(fmt_body.begin(), fmt_body.end());
  if (record.size() < kWaveFormatRecordSize) record.resize(kWaveFormatRecordSize, 0);
  // These are the bytes past the 18-byte record; a 20-byte body stating 32 extra bytes gets its
  // extra-size field set to 2.
  size_t present = record.size() - kWaveFormatRecordSize;
  uint16_t stated = common::LoadLe16(record.data() + 16);
  common::StoreLe16(record.data() + 16, uint16_t(std::min<size_t>(stated, present)));
  return record;
}

uint32_t WavConversionBufferSize(uint32_t unit) {
  constexpr uint32_t kLimit = 64000;
  // With 2048-byte blocks: 64000 - 512 = 63488; a 70000-byte unit leaves 0, so the buffer is one
  // unit.
  uint32_t size = kLimit - kLimit % unit;
  return size != 0 ? size : unit;
}

}  // namespace kvl::wavdec
