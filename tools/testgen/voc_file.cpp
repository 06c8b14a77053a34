/*
 * Writes Creative Voice files byte by byte. The constructor lays down the header. Each block
 * method packs its fields into a body and passes it to Block, which prefixes the type and a 3-byte
 * little-endian size. Terminator appends the final zero. MakeEveryBlockVoc chains every block type
 * over one 8-bit test signal.
 */
#include "tools/testgen/voc_file.h"

#include <cmath>

#include "tools/testgen/le_bytes.h"
#include "tools/testgen/pcm_wave.h"
#include "tools/testgen/test_signal.h"

namespace kvl::testgen {

namespace {

const char kSignature[] = "Creative Voice File\x1A";

}  // namespace

VocFileWriter::VocFileWriter(uint16_t version, uint16_t header_size) {
  bytes_.assign(kSignature, kSignature + 20);
  AppendLe16(bytes_, header_size);
  AppendLe16(bytes_, version);
  // For the default version 0x010A the check word comes out as 0x1129.
  AppendLe16(bytes_, uint16_t(~version + 0x1234));
  // A larger header size is padded with zeros up to that size; a smaller one is only stated, and
  // the 26 bytes stay.
  if (header_size > bytes_.size()) bytes_.resize(header_size, 0);
}

VocFileWriter& VocFileWriter::Block(uint8_t type, uint32_t size, std::span<const uint8_t> body) {
  bytes_.push_back(type);
  // Only the low 24 bits of size are written, and the size is not compared with the body.
  bytes_.push_back(uint8_t(size));
  bytes_.push_back(uint8_t(size >> 8));
  bytes_.push_back(uint8_t(size >> 16));
  bytes_.insert(bytes_.end(), body.begin(), body.end());
  return *this;
}

VocFileWriter& VocFileWriter::Sound(uint8_t time_constant, uint8_t packing, std::span<const uint8_t> samples) {
  std::vector<uint8_t> body = {time_constant, packing};
  body.insert(body.end(), samples.begin(), samples.end());
  return Block(1, uint32_t(body.size()), body);
}

VocFileWriter& VocFileWriter::Continue(std::span<const uint8_t> samples) {
  return Block(2, uint32_t(samples.size()), samples);
}

VocFileWriter& VocFileWriter::Silence(uint32_t frames, uint8_t time_constant) {
  std::vector<uint8_t> body;
  // The count wraps to 16 bits, so 0 frames are stored as 0xFFFF.
  AppendLe16(body, uint16_t(frames - 1));
  body.push_back(time_constant);
  return Block(3, 3, body);
}

VocFileWriter& VocFileWriter::Marker(uint16_t id) {
  std::vector<uint8_t> body;
  AppendLe16(body, id);
  return Block(4, 2, body);
}

VocFileWriter& VocFileWriter::Text(const std::string& text) {
  std::vector<uint8_t> body(text.begin(), text.end());
  body.push_back(0);
  return Block(5, uint32_t(body.size()), body);
}

VocFileWriter& VocFileWriter::Repeat(uint16_t count) {
  std::vector<uint8_t> body;
  AppendLe16(body, count);
  return Block(6, 2, body);
}

VocFileWriter& VocFileWriter::EndRepeat() { return Block(7, 0, {}); }

VocFileWriter& VocFileWriter::Extended(uint16_t time_constant, uint8_t packing, uint8_t mode) {
  std::vector<uint8_t> body;
  AppendLe16(body, time_constant);
  body.push_back(packing);
  body.push_back(mode);
  return Block(8, 4, body);
}

VocFileWriter& VocFileWriter::NewSound(uint32_t rate, uint8_t bits, uint8_t channels,
                                       std::span<const uint8_t> samples) {
  std::vector<uint8_t> body;
  AppendLe32(body, rate);
  body.push_back(bits);
  body.push_back(channels);
  AppendLe16(body, bits == 16 ? 4 : 0);
  AppendLe32(body, 0);
  body.insert(body.end(), samples.begin(), samples.end());
  return Block(9, uint32_t(body.size()), body);
}

VocFileWriter& VocFileWriter::Terminator() {
  bytes_.push_back(0);
  return *this;
}

// 11111 Hz gives 256 - 90 = 166, and 22222 Hz gives 256 - 45 = 211.
uint8_t VocTimeConstant(uint32_t rate) { return uint8_t(256 - std::lround(1000000.0 / rate)); }

std::vector<uint8_t> MakeEveryBlockVoc(uint32_t frames, uint32_t seed) {
  auto mono = PcmBytes(MakeTestSignal(frames, 1, 11111, seed), 8);
  std::span<const uint8_t> m(mono);
  // The first sound block holds the first half and the Continue block holds the rest, so together
  // they carry the whole signal.
  size_t half = m.size() / 2;
  VocFileWriter voc;
  // By integer division, 65536 - 256000000 / 11111 is 42496, the 16-bit constant of the extended
  // block.
  voc.Sound(166, 0, m.first(half))
      .Marker(1)
      .Text("Kavrel test")
      .Silence(frames / 4, 166)
      .Continue(m.subspan(half))
      .Repeat(2)
      .Sound(166, 0, m.first(half / 2))
      .EndRepeat()
      .Extended(65536 - 256000000 / 11111, 0, 0)
      .Sound(VocTimeConstant(22222), 0, m.first(half))
      .NewSound(11111, 8, 1, m.first(half / 3))
      .Terminator();
  return voc.Bytes();
}

}  // namespace kvl::testgen
