// Builds RIFF WAVE files chunk by chunk, padding odd bodies.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kvl::testgen {

class RiffBuilder {
 public:
  // Starts "RIFF", a size filled in by Finish, and the form type.
  explicit RiffBuilder(std::string_view form = "WAVE");

  // Appends a chunk: the 4-character identifier, the body size and the
  // body, then a pad byte when the body is odd.
  RiffBuilder& Chunk(std::string_view id, std::span<const uint8_t> body);
  // A chunk whose stated size differs from the body written.
  RiffBuilder& ChunkWithStatedSize(std::string_view id, uint32_t stated_size, std::span<const uint8_t> body);

  // Writes the RIFF size (bytes after the size field) and returns the file.
  std::vector<uint8_t> Finish();

 private:
  std::vector<uint8_t> bytes_;
};

// A wave format record: tag, channels, rate, byte rate, block align, bits
// (16 bytes), then, when extra is given, the extra size and the extra bytes.
std::vector<uint8_t> WaveFormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint32_t byte_rate,
                                    uint16_t block_align, uint16_t bits);
std::vector<uint8_t> WaveFormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint32_t byte_rate,
                                    uint16_t block_align, uint16_t bits, std::span<const uint8_t> extra);

// A WAVE_FORMAT_EXTENSIBLE record of `bits` per stored sample, `valid_bits`
// of them used, one speaker per channel, and the standard sub-format GUID
// of `sub_tag` (1 PCM, 3 float); `guid_tail` replaces the GUID's fixed last
// 12 bytes when given.
std::vector<uint8_t> ExtensibleFormatBody(uint16_t sub_tag, uint16_t channels, uint32_t rate, uint16_t bits,
                                          uint16_t valid_bits, std::span<const uint8_t> guid_tail = {});

}  // namespace kvl::testgen
