// FutureVision "2TSF" videos: the 32-byte header with its plausibility
// checks (each switched by an option of the plug-in), the frame table of
// video and audio sizes, the lead-in of the first frame and the lengths and
// times derived from them.
#pragma once

#include <cstdint>
#include <optional>

#include "plugins/audio/frame/byte_source.h"

namespace kvl::fstdec {

inline constexpr uint32_t kFstHeaderSize = 32;
inline constexpr uint32_t kFstEntrySize = 6;  // video size (32-bit), audio size (16-bit)

struct FstHeader {
  uint32_t width;
  uint32_t height;
  uint32_t unknown1;
  uint32_t frames;  // N
  uint32_t frame_rate;
  uint32_t rate;
  uint16_t bits;
  uint16_t unknown2;
};

// Which checks apply; the defaults are the plug-in's option defaults.
struct FstChecks {
  bool width = true;         // at most 2048
  bool height = true;        // at most 2048
  bool unknown1 = false;     // 276480
  bool frame_rate = false;   // 5 to 100
  bool rate = true;          // 4000 to 96000
  bool bits = true;          // 8 to 16
  bool unknown2 = false;     // 0
};

// The header from 32 bytes; nothing when the tag differs or a check fails.
std::optional<FstHeader> ParseFstHeader(const uint8_t* bytes, const FstChecks& checks);

// Seeks to 0 and reads the header.
std::optional<FstHeader> ReadFstHeader(audio::ByteSource& source, const FstChecks& checks);

// The frame table: N entries of kFstEntrySize bytes, allocated with malloc
// (free with std::free).
class FstTable {
 public:
  static uint32_t Video(const uint8_t* table, uint32_t frame);
  static uint16_t Audio(const uint8_t* table, uint32_t frame);
};

// Reads the table after the header (the source just after it); null when
// it cannot be allocated or read whole, which includes a table larger than
// the rest of the item.
uint8_t* ReadFstTable(audio::ByteSource& source, const FstHeader& header);

// Frames whose audio is carried by frame 0 beyond its own: audio of frame 0
// over audio of frame 1, less 1; 0 when frame 1 has no audio, there are
// fewer than two frames, or frame 0 carries less than frame 1. At most N.
uint32_t FstLeadIn(const uint8_t* table, uint32_t frames);

// Frames played: 0 to N - s - 1.
inline uint32_t FstPlayedFrames(uint32_t frames, uint32_t lead_in) { return frames - lead_in; }

// The playing time of the played frames' audio, in milliseconds.
uint32_t FstTimeMs(const FstHeader& header, const uint8_t* table);

// The length of the video whose header is at `offset` of `whole` (a source
// over the whole resource): the header, the table and every frame's video
// and audio, the table read entry by entry. Nothing when the header is not
// accepted or the table is cut short.
std::optional<uint64_t> FstItemLengthAt(audio::ByteSource& whole, uint32_t offset, const FstChecks& checks);

}  // namespace kvl::fstdec
