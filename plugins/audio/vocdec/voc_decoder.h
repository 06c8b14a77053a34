// Decoding state of one VOC stream: the block records walked in order,
// sound delivered at the first sound block's rate (other rates converted
// by repeating or dropping frames), silence blocks filled.
//
// The record is plain data, kept zero-filled in the plug-in's per-stream
// storage. It owns the block list and the conversion buffer
// (kVocConversionBufferSize bytes), which the caller allocates and frees.
#pragma once

#include <cstdint>

#include "plugins/audio/frame/byte_source.h"
#include "plugins/audio/vocdec/voc_chain.h"

namespace kvl::vocdec {

inline constexpr uint32_t kVocConversionBufferSize = 64000;

struct VocDecodeState {
  uint32_t remaining;     // bytes left in the current block; silence: output bytes left
  uint32_t current_rate;  // rate of the current block
  uint32_t silence;       // the current block is a silence
  VocBlockList list;
  uint32_t current;       // index of the current block record
  uint8_t* conversion;    // kVocConversionBufferSize bytes
  uint16_t channels;
  uint16_t bits;
  uint16_t frame_size;
  uint32_t output_rate;
  uint8_t packing;
  // Rate conversion within the current block, counted in frames from the
  // block's start (or from where a seek put it), so that the result does not
  // depend on how the host splits its buffers.
  uint32_t in_frames;     // input frames of the block
  uint32_t in_read;       // input frames read so far
  uint32_t out_next;      // next output frame
  uint32_t out_frames;    // output frames the block gives
  uint32_t held_first;    // first input frame held in the conversion buffer
  uint32_t held_count;    // input frames held
};

// Prepares the state of a stream whose chain was read: the output format
// is the first sound block's. Takes over the list.
void StartVocDecode(VocDecodeState& state, const VocSummary& summary, VocBlockList list, uint8_t* conversion);

// Writes up to `size` bytes of PCM (whole frames) and returns the count; 0
// at the end of the audio.
uint32_t DecodeVoc(VocDecodeState& state, audio::ByteSource& source, uint8_t* out, uint32_t size);

// Moves decoding to `ms` milliseconds on the chain's time axis; 0 goes back
// to the first block.
void SeekVoc(VocDecodeState& state, audio::ByteSource& source, uint32_t ms);

}  // namespace kvl::vocdec
