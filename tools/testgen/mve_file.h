// Interplay movie files for tests: the header, a minimal video set-up (a
// timer and video buffers, as peer decoders expect before the audio), the
// audio set-up and chunks carrying audio data opcodes, stored or coded with
// the 8-bit DPCM of the format. Chunks and opcodes can also be written one
// by one, to make broken movies.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kvl::testgen {

struct MveOpcode {
  uint8_t type;
  uint8_t version;
  std::vector<uint8_t> body;
};

class MveFileWriter {
 public:
  MveFileWriter();  // the 26-byte header

  MveFileWriter& Chunk(uint16_t type, const std::vector<MveOpcode>& opcodes);
  // A chunk header with any length, then raw bytes.
  MveFileWriter& RawChunk(uint16_t length, uint16_t type, std::span<const uint8_t> body = {});
  // Video set-up chunk (type 2): timer, video buffers of 320 x 200, end of chunk.
  MveFileWriter& VideoSetup();
  // Audio set-up chunk (type 0) with opcode 3 of the version (0: 8-byte
  // body, 1: 10-byte body).
  MveFileWriter& AudioSetup(uint32_t rate, uint16_t channels, uint16_t bits, bool compressed, uint8_t version = 1);
  // A chunk of `type` (1 audio only, 3 video) with one audio data opcode
  // holding `data` (already coded) for `decoded_bytes` of PCM, a silence
  // opcode and the end of chunk.
  MveFileWriter& AudioFrame(uint16_t type, uint16_t sequence, std::span<const uint8_t> data, uint16_t decoded_bytes);
  // The shutdown chunk (end of stream) and the end chunk of length 0, type 5.
  MveFileWriter& End();

  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// The 256 deltas of the DPCM coding, transcribed from the format's
// description (for references in tests).
const std::vector<int>& MveDpcmDeltas();

// DPCM coding of interleaved 16-bit samples for one audio opcode: the first
// sample of each channel, then one code byte per sample choosing the delta
// that comes nearest without leaving the 16-bit range.
std::vector<uint8_t> EncodeMveDpcm(std::span<const int16_t> samples, unsigned channels);

struct MveMovieSpec {
  uint32_t rate = 22050;
  uint16_t channels = 1;
  uint16_t bits = 16;
  bool compressed = false;
  uint32_t frames_per_chunk = 1470;  // sample frames in each audio opcode
  uint8_t setup_version = 1;
};

// A whole movie of interleaved samples: video and audio set-up, one audio
// frame per chunk (types 1 and 3 alternating), the end.
std::vector<uint8_t> MakeMveMovie(const MveMovieSpec& wanted, std::span<const int16_t> samples);

}  // namespace kvl::testgen
