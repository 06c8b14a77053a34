// Decoding a BNK sound: EA ADPCM in the paired framing, blocks of up to 28
// frames, the last one shortened to the frames that remain; in mono the
// predictor keeps the low-nibble sample at 16 bits (the bank variant).
#pragma once

#include <cstddef>
#include <cstdint>

#include "plugins/audio/bnkdec/pt_header.h"
#include "plugins/audio/frame/byte_source.h"
#include "plugins/audio/frame/ea_adpcm.h"

namespace kvl::bnkdec {

inline constexpr size_t kBnkDataBufferSize = 64000;

// Per-stream state (lives in zero-filled global memory; the plug-in frees
// the buffer).
struct BnkDecodeState {
  uint16_t channels;
  uint16_t bits;
  uint16_t frame_size;
  uint8_t compression;
  uint32_t sample_rate;
  uint32_t frames_remaining;
  uint32_t data_position;
  uint32_t frames;
  audio::EaChannel predictors[2];
  uint8_t* data;  // kBnkDataBufferSize bytes
};

// Whether the paired framing can decode the header's channels.
bool IsBnkDecodable(const PtHeader& header);

// Sets up the state and moves the source to the audio data.
void StartBnkDecode(BnkDecodeState& state, const PtHeader& header, uint8_t* data, audio::ByteSource& source);

// Up to `size` bytes of PCM; 0 at the end of the sound.
uint32_t DecodeBnk(BnkDecodeState& state, audio::ByteSource& source, uint8_t* out, uint32_t size,
                   bool use_clipping);

// Milliseconds of the header's frames; -1 when unknown.
uint32_t BnkTimeMs(const PtHeader& header);

}  // namespace kvl::bnkdec
