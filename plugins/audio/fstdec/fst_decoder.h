// Decoding state of one FST video's soundtrack: the audio of each played
// frame in order, the video data between skipped. The audio is one stream
// of bytes: a frame's audio may be handed out over several calls, and a
// sample cut by a frame's end continues in the next frame.
//
// The record is plain data, kept zero-filled in the plug-in's per-stream
// storage; it owns the frame table (malloc).
#pragma once

#include <cstdint>

#include "plugins/audio/frame/byte_source.h"
#include "plugins/audio/fstdec/fst_video.h"

namespace kvl::fstdec {

struct FstDecodeState {
  uint16_t channels;    // 1
  uint16_t bits;
  uint16_t frame_size;  // bits / 8
  uint32_t rate;
  uint32_t frames;      // N
  uint32_t current;     // the frame being played
  uint32_t lead_in;     // s
  uint8_t* table;
  uint32_t frame_start;  // position of the current frame's video
  uint32_t delivered;    // bytes of the current frame's audio handed out
};

// Prepares the state for a header and its table; takes over the table.
void StartFstDecode(FstDecodeState& state, const FstHeader& header, uint8_t* table);

// Writes up to `size` bytes of PCM (whole samples) and returns the count; 0
// at the end of the played frames.
uint32_t DecodeFst(FstDecodeState& state, audio::ByteSource& source, uint8_t* out, uint32_t size);

// Moves to the start of the frame that holds the time.
void SeekFst(FstDecodeState& state, audio::ByteSource& source, uint32_t ms);

}  // namespace kvl::fstdec
