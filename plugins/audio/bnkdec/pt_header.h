// Electronic Arts "PT" headers: a tag list with an audio sub-header of
// big-endian values, at the start of a single-sound file or where a bank's
// table points. Finding an item's header: at its start, or, for a bank
// sound (the item starts with "BNKl"), at the offset kept in the node's
// data string.
#pragma once

#include <cstdint>
#include <optional>

#include "plugins/audio/frame/byte_source.h"

namespace kvl::bnkdec {

inline constexpr uint8_t kEaAdpcmCompression = 7;

struct PtHeader {
  uint16_t channels = 1;
  uint8_t compression = 0xFF;
  uint32_t sample_rate = 22050;
  uint32_t frames = 0;
  uint32_t data_position = 0xFFFFFFFF;  // from the item's start; -1: none
};

// Reads the PT header at `at` (its tag "PT" 00 00 included). Accepted when
// the tag walk completes, also at the end of the data, with a frame count
// and a data position.
std::optional<PtHeader> ReadPtHeader(audio::ByteSource& source, uint32_t at);

// Finds and reads the header of an item: a PT header at 0, or a bank sound
// at `bank_offset` (the node's data string; nothing without a node).
std::optional<PtHeader> FindBnkHeader(audio::ByteSource& source, std::optional<uint32_t> bank_offset);

}  // namespace kvl::bnkdec
