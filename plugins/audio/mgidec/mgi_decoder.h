// Decoding MGI sections: each an EA ADPCM part (paired framing, full
// 30-byte stereo blocks) followed by 16-bit stereo PCM as stored; the
// predictors start again at 0 in every section. Seeking goes to the start of
// the section that holds the time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plugins/audio/frame/byte_source.h"
#include "plugins/audio/frame/ea_adpcm.h"
#include "plugins/audio/mgidec/mgi_header.h"

namespace kvl::mgidec {

inline constexpr uint32_t kMgiBlockSize = 30;            // one stereo block
inline constexpr uint32_t kMgiBlockPcm = 112;            // 28 frames of 4 bytes
inline constexpr uint32_t kMgiFrameSize = 4;
inline constexpr uint32_t kMgiMaxBlocksPerRead = 4000;
inline constexpr size_t kMgiDataBufferSize = 60000 * kMgiChannels;

// Per-stream state (lives in zero-filled global memory; owns nothing itself:
// the plug-in frees the buffer and the records).
struct MgiDecodeState {
  uint16_t channels;
  uint16_t bits;
  uint16_t frame_size;
  uint32_t sample_rate;
  uint32_t block_size;
  uint32_t current_section;
  uint32_t section_count;
  uint32_t position;  // inside the current section
  uint8_t* data;      // kMgiDataBufferSize bytes
  MgiSection* sections;
  audio::EaChannel predictors[2];
};

// Sets up the state for `count` sections and moves the source to the first
// section's start.
void StartMgiDecode(MgiDecodeState& state, MgiSection* sections, uint32_t count, uint8_t* data,
                    audio::ByteSource& source);

// Up to `size` bytes of PCM (whole frames); 0 at the end of the audio.
uint32_t DecodeMgi(MgiDecodeState& state, audio::ByteSource& source, uint8_t* out, uint32_t size,
                   bool use_clipping);

// Moves to the start of the section that holds `ms`.
void SeekMgi(MgiDecodeState& state, audio::ByteSource& source, uint32_t ms);

}  // namespace kvl::mgidec
