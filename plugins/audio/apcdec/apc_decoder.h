// Decoding state of one APC stream: IMA ADPCM from offset 32 to the end of
// the item, the high four bits of each byte first (stereo: high left, low
// right), starting from the header's samples, into 16-bit PCM.
//
// The record is plain data, so that the plug-in can keep it zero-filled in
// its per-stream storage. The caller allocates the data buffer
// (kApcDataBufferSize bytes) and frees it with the record.
#pragma once

#include <cstdint>

#include "plugins/audio/apcdec/apc_header.h"
#include "plugins/audio/frame/byte_source.h"
#include "plugins/audio/frame/ima_adpcm.h"

namespace kvl::apcdec {

inline constexpr uint32_t kApcDataBufferSize = 64000;
inline constexpr uint16_t kApcOutputBits = 16;

struct ApcDecodeState {
  uint16_t channels;
  uint16_t bits_per_sample;  // always 16
  uint16_t frame_bytes;
  uint32_t sample_rate;
  audio::ImaChannel ima[2];  // left (or only), right
  uint8_t* data;             // coded bytes read from the stream
};

// Prepares a zero-filled or used record for a stream whose header was read
// (the source left at the data).
void StartApcDecode(ApcDecodeState& state, const ApcHeader& header, uint8_t* data_buffer);

// Writes PCM for as many whole coded bytes as fit in `size` (four output
// bytes each) into `out` and returns the bytes written; 0 at the end.
uint32_t DecodeApc(ApcDecodeState& state, audio::ByteSource& source, uint8_t* out, uint32_t size,
                   const audio::ImaOptions& options);

}  // namespace kvl::apcdec
