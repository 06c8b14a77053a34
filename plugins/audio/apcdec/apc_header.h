// The 32-byte header of a Cryo "CRYO_APC" file, its plausibility checks
// (each switched by an option of the plug-in), the lengths and times derived
// from it, and the HNM6 video context an embedded APC sits in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "plugins/audio/frame/byte_source.h"

namespace kvl::apcdec {

inline constexpr uint32_t kApcHeaderSize = 32;

struct ApcHeader {
  char version[5];           // the 4 characters of the version text, zero-terminated
  uint32_t samples;          // per channel
  uint32_t sample_rate;
  int32_t initial[2];        // initial samples of the left (or only) and right channel
  uint32_t stereo_flag;
  uint16_t channels;         // 2 when the stereo flag is not 0, else 1
};

struct ApcChecks {
  bool version = false;   // "1.20"
  bool rate = true;       // 4000 to 96000
  bool channels = true;   // stereo flag 0 or 1
};

// Parses the first 32 bytes; nullopt when fewer are given or the header is
// not accepted.
std::optional<ApcHeader> ParseApcHeader(const uint8_t* bytes, size_t size, const ApcChecks& checks);

// Seeks to the item's start and reads the header; the source is left at
// offset 32, the start of the data.
std::optional<ApcHeader> ReadApcHeader(audio::ByteSource& source, const ApcChecks& checks);

// Playing time in milliseconds from the sample count, rounded to nearest;
// -1 when it cannot be told.
uint32_t ApcTimeMs(const ApcHeader& header);

// Length of an item found inside a larger file: the header and the bytes
// the sample count needs (one per stereo frame, one per two mono samples,
// an odd last sample included); nullopt when it does not fit in 32 bits.
std::optional<uint32_t> ApcItemLength(const ApcHeader& header);

// Where an APC of an HNM6 video stands relative to the video's texts: the
// tag 76 bytes before the APC header, the 32-byte text 44 bytes before it.
inline constexpr uint32_t kHnm6TagDistance = 76;
inline constexpr uint32_t kHnm6TextDistance = 44;
inline constexpr char kHnm6Tag[] = "HNM6";
inline constexpr char kHnm6Text[] = "Ostel PRAVA  R&D-Copyright CRYO-";

}  // namespace kvl::apcdec
