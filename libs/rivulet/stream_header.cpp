/*
 * Parses the 14-byte little-endian stream header: the first word must hold the 24-bit signature
 * under version byte 1, and the 16-bit packing word at offset 12 splits into levels (low 4 bits)
 * and rows (upper 12 bits). ReadPcmInfo asks the source once for those bytes and reports 16-bit
 * PCM.
 */
#include "libs/rivulet/stream_header.h"

namespace kvl::rivulet {
namespace {

uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }

}  // namespace

bool ParseHeader(const uint8_t* bytes, StreamHeader* header) {
  uint32_t id = Le32(bytes);
  if ((id & 0xFFFFFF) != kSignature || (id >> 24) != kVersion) return false;
  uint32_t packing = Le16(bytes + 12);
  header->sample_count = Le32(bytes + 4);
  header->channels = uint16_t(Le16(bytes + 8));
  header->sample_rate = uint16_t(Le16(bytes + 10));
  header->levels = int(packing & 0xF);
  header->rows = int(packing >> 4);
  return true;
}

bool ReadPcmInfo(const ByteSource& source, PcmInfo* info) {
  if (source.read == nullptr) return false;
  uint8_t bytes[kHeaderBytes] = {};
  uint32_t got = source.read(source.context, bytes, kHeaderBytes);
  StreamHeader header;
  if (got < kHeaderBytes || !ParseHeader(bytes, &header)) return false;
  info->sample_rate = header.sample_rate;
  info->channels = header.channels;
  info->bits_per_sample = 16;
  // Wraps at 32 bits: a count of 0xFFFFFFFF gives 0xFFFFFFFE bytes.
  info->byte_count = 2 * header.sample_count;
  return true;
}

}  // namespace kvl::rivulet
