/*
 * Builds Maxis XA test files. XaHeaderBytes writes the 24-byte header, MakeXaFile derives the
 * output size from the count of whole blocks, and EncodeXaFile first encodes the samples with
 * EncodeEaXa.
 */
#include "tools/testgen/xa_file.h"

#include <cstring>

#include "plugins/common/little_endian.h"
#include "tools/testgen/ea_xa_encoder.h"

namespace kvl::testgen {

std::vector<uint8_t> XaHeaderBytes(const XaFileSpec& wanted, uint32_t output_size) {
  std::vector<uint8_t> h(24, 0);
  // Copies 4 bytes: the three letters and the literal's terminating zero.
  std::memcpy(h.data(), wanted.music ? "XAJ" : "XAI", 4);
  uint16_t align = uint16_t(wanted.channels * 2);
  common::StoreLe32(&h[4], wanted.output_size.value_or(output_size));
  common::StoreLe16(&h[8], 1);
  common::StoreLe16(&h[10], wanted.channels);
  common::StoreLe32(&h[12], wanted.sample_rate);
  common::StoreLe32(&h[16], wanted.sample_rate * align);
  common::StoreLe16(&h[20], align);
  common::StoreLe16(&h[22], 16);
  return h;
}

std::vector<uint8_t> MakeXaFile(const XaFileSpec& wanted, std::span<const uint8_t> blocks) {
  uint32_t block_size = 15u * wanted.channels;
  // Each block of 15 bytes per channel decodes to 56 PCM bytes per channel. Mono 150 bytes give 10
  // blocks and 560 bytes, and a trailing partial block counts nothing.
  uint32_t pcm = uint32_t(blocks.size() / block_size) * 56u * wanted.channels;
  std::vector<uint8_t> file = XaHeaderBytes(wanted, pcm);
  file.insert(file.end(), blocks.begin(), blocks.end());
  return file;
}

std::vector<uint8_t> EncodeXaFile(const XaFileSpec& wanted, std::span<const int16_t> samples) {
  return MakeXaFile(wanted, EncodeEaXa(samples, wanted.channels));
}

}  // namespace kvl::testgen
