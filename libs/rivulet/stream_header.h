#pragma once

#include <cstdint>

#include "libs/rivulet/byte_source.h"

namespace kvl::rivulet {

inline constexpr uint32_t kSignature = 0x032897;  // low 24 bits of the first word
inline constexpr uint32_t kVersion = 1;           // high byte of the first word
inline constexpr uint32_t kHeaderBytes = 14;
inline constexpr int kMaxLevels = 15;
inline constexpr int kMaxRows = 4095;

// The stream parameters as the 14-byte header states them.
struct StreamHeader {
  uint32_t sample_count = 0;  // 16-bit samples of all channels together
  uint16_t channels = 0;
  uint16_t sample_rate = 0;
  int levels = 0;  // 0 ... 15
  int rows = 0;    // 0 ... 4095
};

// Parses a header from its first 14 bytes; false when the signature or the
// version does not match.
bool ParseHeader(const uint8_t* bytes, StreamHeader* header);

// The PCM format a stream decodes to.
struct PcmInfo {
  uint32_t sample_rate = 0;
  uint16_t channels = 0;
  uint16_t bits_per_sample = 0;
  uint32_t byte_count = 0;
};

// Asks the source once for the 14 header bytes and describes the PCM the
// stream decodes to. False (and *info untouched) for a short or foreign
// source.
bool ReadPcmInfo(const ByteSource& source, PcmInfo* info);

}  // namespace kvl::rivulet
