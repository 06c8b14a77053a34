// Creative Voice files for tests, block by block: every block type, with
// the body sizes written as given (so that broken chains can be made too).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kvl::testgen {

class VocFileWriter {
 public:
  // The 26-byte header: signature, header size (the first block's offset;
  // bytes up to it are zero), version (major in the high byte) and check word.
  explicit VocFileWriter(uint16_t version = 0x010A, uint16_t header_size = 26);

  // Type 1: time constant, packing, samples.
  VocFileWriter& Sound(uint8_t time_constant, uint8_t packing, std::span<const uint8_t> samples);
  // Type 2: samples in the format of the sound before.
  VocFileWriter& Continue(std::span<const uint8_t> samples);
  // Type 3: `frames` frames of silence (stored as frames - 1) at a time constant.
  VocFileWriter& Silence(uint32_t frames, uint8_t time_constant);
  VocFileWriter& Marker(uint16_t id);                       // type 4
  VocFileWriter& Text(const std::string& text);             // type 5, zero-terminated
  VocFileWriter& Repeat(uint16_t count);                    // type 6
  VocFileWriter& EndRepeat();                               // type 7
  // Type 8: 16-bit time constant, packing, mode (0 mono, 1 stereo).
  VocFileWriter& Extended(uint16_t time_constant, uint8_t packing, uint8_t mode);
  // Type 9: rate, bits, channels, codec (0 for 8-bit, 4 for 16-bit PCM), 4 zero bytes, samples.
  VocFileWriter& NewSound(uint32_t rate, uint8_t bits, uint8_t channels, std::span<const uint8_t> samples);
  // Any block: type, then the 24-bit size given and the body.
  VocFileWriter& Block(uint8_t type, uint32_t size, std::span<const uint8_t> body);
  VocFileWriter& Terminator();

  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// The time constant of a rate (256 - 1000000 / rate, rounded).
uint8_t VocTimeConstant(uint32_t rate);

// A file with every block type: 8-bit sound at 11111 Hz (time constant
// 166), a marker, a text, silence, a continuation, repeat and end repeat,
// an extended block, a sound at another rate (22222 Hz), an 8-bit mono
// new sound block and the terminator.
std::vector<uint8_t> MakeEveryBlockVoc(uint32_t frames, uint32_t seed = 1);

}  // namespace kvl::testgen
