/*
 * Reads and checks the CMP header ("FCMP" followed by three little-endian values), and derives
 * from it the data start, the output bits, the whole item length, the count of coded bytes and the
 * playing time. The range checks on rate and bits apply only when the caller asks for them, and
 * ReadCmpHeader always reads from offset 0. The sums are done in 64 bits, so large values give no
 * item length or a coded count of 0 instead of wrapping around.
 */
#include "plugins/audio/cmpdec/cmp_header.h"

#include <cstring>

#include "plugins/common/little_endian.h"
#include "plugins/common/mul_div.h"

namespace kvl::cmpdec {

// Any value outside the first two cases, including values that are not one of the enum's names,
// gets the latest start, 0x45.
uint32_t CmpDataOffset(CmpDataStart start) {
  switch (start) {
    case CmpDataStart::kAfterHeader: return 0xE;
    case CmpDataStart::kAfterOddValues: return 0x12;
    case CmpDataStart::kAfterAllValues: break;
  }
  return 0x45;
}

// A short buffer or a different 4-byte mark is refused before any value is read.
std::optional<CmpHeader> ParseCmpHeader(const uint8_t* bytes, size_t size, const CmpChecks& checks) {
  if (size < kCmpHeaderSize || std::memcmp(bytes, "FCMP", 4) != 0) return std::nullopt;
  CmpHeader h{common::LoadLe32(bytes + 4), common::LoadLe32(bytes + 8), common::LoadLe16(bytes + 12)};
  if (checks.rate && (h.sample_rate < 4000 || h.sample_rate > 96000)) return std::nullopt;
  if (checks.bits && (h.bits < 8 || h.bits > 16)) return std::nullopt;
  return h;
}

std::optional<CmpHeader> ReadCmpHeader(audio::ByteSource& source, const CmpChecks& checks) {
  uint8_t bytes[kCmpHeaderSize];
  if (!source.SeekTo(0)) return std::nullopt;
  // A read shorter than the header passes a smaller size on, and the parser refuses it.
  uint32_t got = source.Read(bytes, kCmpHeaderSize);
  return ParseCmpHeader(bytes, got, checks);
}

// Every width other than exactly 8 is delivered as 16-bit PCM.
uint16_t CmpOutputBits(const CmpHeader& header) { return header.bits == 8 ? 8 : 16; }

std::optional<uint32_t> CmpItemLength(const CmpHeader& header) {
  uint64_t length = uint64_t(header.length) + kCmpHeaderSize;
  // A stored length close to 4 GiB would wrap once the header is added, so such items have no
  // length.
  if (length > UINT32_MAX) return std::nullopt;
  return uint32_t(length);
}

uint32_t CmpCodedBytes(uint32_t item_size, uint32_t data_offset, bool skip_tail) {
  // For example, a 1000-byte item with data at 0x12 (18) and skip_tail set ends at 18 + 17 = 35,
  // which leaves 965 coded bytes.
  uint64_t end = skip_tail ? uint64_t(data_offset) + kCmpTailSize : data_offset;
  return item_size > end ? uint32_t(item_size - end) : 0;
}

uint32_t CmpTimeMs(const CmpHeader& header, uint32_t coded_bytes) {
  // Two samples per coded byte: 11025 bytes at 22050 Hz give 22050 samples, 1000 ms.
  return common::MulDivRound(2000, coded_bytes, header.sample_rate);
}

}  // namespace kvl::cmpdec
