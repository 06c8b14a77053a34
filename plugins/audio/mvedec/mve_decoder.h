// Decoding state of one movie's soundtrack: every audio data opcode in
// order, its samples delivered as stored or decoded from the 8-bit DPCM
// coding.
//
// The record is plain data, kept zero-filled in the plug-in's per-stream
// storage. A compressed soundtrack needs a data buffer of
// kMveDataBufferSize bytes, which the caller allocates and frees.
#pragma once

#include <cstdint>

#include "plugins/audio/frame/byte_source.h"
#include "plugins/audio/mvedec/mve_movie.h"

namespace kvl::mvedec {

inline constexpr uint32_t kMveDataBufferSize = 64000;

struct MveDecodeState {
  uint32_t compressed;
  uint16_t frame_size;  // bits / 8 x channels
  uint16_t channels;
  uint16_t bits;
  uint32_t rate;
  MveCursor cursor;
  uint32_t remaining;   // bytes of samples left in the current audio opcode
  int16_t left;
  int16_t right;
  uint8_t* data;        // compressed soundtracks only
};

// The delta of a DPCM code byte.
int16_t MveDelta(uint8_t code);

// Prepares the state for a soundtrack read by ReadMveSoundtrack; decoding
// starts at the first chunk.
void StartMveDecode(MveDecodeState& state, const MveSoundtrack& track, uint8_t* data_buffer);

// Writes up to `size` bytes of PCM (whole frames) and returns the count; 0
// at the end of the soundtrack.
uint32_t DecodeMve(MveDecodeState& state, audio::ByteSource& source, uint8_t* out, uint32_t size);

}  // namespace kvl::mvedec
