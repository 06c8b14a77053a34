// The 14-byte header of a FutureVision "FCMP" file, its plausibility checks
// (each switched by an option of the plug-in), where its coded stream
// starts, and the lengths and times derived from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "plugins/audio/frame/byte_source.h"

namespace kvl::cmpdec {

inline constexpr uint32_t kCmpHeaderSize = 14;
inline constexpr uint32_t kCmpTailSize = 17;  // bytes after the audio, not decoded with SkipTail

struct CmpHeader {
  uint32_t length;       // bytes that follow the header
  uint32_t sample_rate;
  uint16_t bits;         // bits per sample the file states
};

struct CmpChecks {
  bool bits = true;  // 8 to 16
  bool rate = true;  // 4000 to 96000
};

// Where the coded stream starts: right after the header, after the odd
// after-header values, or after all of them.
enum class CmpDataStart { kAfterHeader, kAfterOddValues, kAfterAllValues };
uint32_t CmpDataOffset(CmpDataStart start);

// Parses the first 14 bytes; nullopt when fewer are given or the header is
// not accepted.
std::optional<CmpHeader> ParseCmpHeader(const uint8_t* bytes, size_t size, const CmpChecks& checks);

// Seeks to the item's start and reads the header; the source is left just
// after it.
std::optional<CmpHeader> ReadCmpHeader(audio::ByteSource& source, const CmpChecks& checks);

// Bits per sample of the PCM delivered: 8 for an 8-bit file, 16 otherwise.
uint16_t CmpOutputBits(const CmpHeader& header);

// Length of an item found inside a larger file: the length field plus the
// header; nullopt when that does not fit in 32 bits.
std::optional<uint32_t> CmpItemLength(const CmpHeader& header);

// Bytes decoded from an item of `item_size` bytes: from the data start to
// the end, less the tail when it is skipped; 0 when the start lies beyond.
uint32_t CmpCodedBytes(uint32_t item_size, uint32_t data_offset, bool skip_tail);

// Playing time in milliseconds of that many coded bytes (two samples per
// byte), rounded to nearest; -1 when it cannot be told.
uint32_t CmpTimeMs(const CmpHeader& header, uint32_t coded_bytes);

}  // namespace kvl::cmpdec
