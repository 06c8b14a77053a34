/*
 * Writes RIFF files as little-endian bytes. The constructor leaves a zero size field, each chunk
 * appends its identifier, size, body and pad, and Finish fills in the size. The format helpers
 * build "fmt " bodies; the extensible one nests its fields as the extra bytes of the plain record.
 */
#include "tools/testgen/riff_builder.h"

#include "plugins/common/little_endian.h"

namespace kvl::testgen {
namespace {

void Append(std::vector<uint8_t>& out, std::string_view id) {
  // Identifiers shorter than 4 characters are padded with spaces, and longer ones are cut to 4.
  for (size_t i = 0; i < 4; ++i) out.push_back(i < id.size() ? uint8_t(id[i]) : uint8_t(' '));
}

void Append16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void Append32(std::vector<uint8_t>& out, uint32_t v) {
  Append16(out, uint16_t(v));
  Append16(out, uint16_t(v >> 16));
}

}  // namespace

RiffBuilder::RiffBuilder(std::string_view form) {
  Append(bytes_, "RIFF");
  Append32(bytes_, 0);
  Append(bytes_, form);
}

RiffBuilder& RiffBuilder::Chunk(std::string_view id, std::span<const uint8_t> body) {
  return ChunkWithStatedSize(id, uint32_t(body.size()), body);
}

RiffBuilder& RiffBuilder::ChunkWithStatedSize(std::string_view id, uint32_t stated_size,
                                              std::span<const uint8_t> body) {
  Append(bytes_, id);
  Append32(bytes_, stated_size);
  bytes_.insert(bytes_.end(), body.begin(), body.end());
  // The pad follows the body actually written, not the stated size, so a false size leaves the
  // layout unchanged.
  if (body.size() % 2 != 0) bytes_.push_back(0);
  return *this;
}

std::vector<uint8_t> RiffBuilder::Finish() {
  // The size counts the bytes after the size field: a file with only a 16-byte "fmt " chunk is 36
  // bytes long and gets 28. A copy is returned, so the builder stays usable and a later Finish
  // writes the size again.
  common::StoreLe32(bytes_.data() + 4, uint32_t(bytes_.size() - 8));
  return bytes_;
}

std::vector<uint8_t> WaveFormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint32_t byte_rate,
                                    uint16_t block_align, uint16_t bits) {
  std::vector<uint8_t> body;
  Append16(body, tag);
  Append16(body, channels);
  Append32(body, rate);
  Append32(body, byte_rate);
  Append16(body, block_align);
  Append16(body, bits);
  return body;
}

std::vector<uint8_t> WaveFormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint32_t byte_rate,
                                    uint16_t block_align, uint16_t bits, std::span<const uint8_t> extra) {
  std::vector<uint8_t> body = WaveFormatBody(tag, channels, rate, byte_rate, block_align, bits);
  Append16(body, uint16_t(extra.size()));
  body.insert(body.end(), extra.begin(), extra.end());
  return body;
}

std::vector<uint8_t> ExtensibleFormatBody(uint16_t sub_tag, uint16_t channels, uint32_t rate, uint16_t bits,
                                          uint16_t valid_bits, std::span<const uint8_t> guid_tail) {
  static constexpr uint8_t kStandardTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                                0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  uint16_t align = uint16_t(channels * (bits / 8));
  std::vector<uint8_t> extra;
  Append16(extra, valid_bits);
  // Sets one bit per channel from bit 0, so 2 channels give 3. With 32 or more channels all 32
  // bits are set, since a shift by 32 would be undefined.
  Append32(extra, channels >= 32 ? 0xFFFFFFFFu : (1u << channels) - 1);
  Append32(extra, sub_tag);
  if (guid_tail.empty()) guid_tail = kStandardTail;
  extra.insert(extra.end(), guid_tail.begin(), guid_tail.end());
  // With the 12-byte default tail the extra part is 22 bytes and the whole record 40 bytes. Stereo
  // 24-bit gives an align of 6.
  return WaveFormatBody(0xFFFE, channels, rate, rate * align, align, bits, extra);
}

}  // namespace kvl::testgen
