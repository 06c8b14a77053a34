// Decoding state of one CMP stream: mono IMA ADPCM, the low four bits of
// each byte first, from the data start to the end of the item (or to 17
// bytes before it), into 8-bit PCM for an 8-bit file and 16-bit PCM
// otherwise.
//
// The record is plain data, so that the plug-in can keep it zero-filled in
// its per-stream storage. The caller allocates the data buffer
// (kCmpDataBufferSize bytes) and frees it with the record.
#pragma once

#include <cstdint>

#include "plugins/audio/cmpdec/cmp_header.h"
#include "plugins/audio/frame/byte_source.h"
#include "plugins/audio/frame/ima_adpcm.h"

namespace kvl::cmpdec {

inline constexpr uint32_t kCmpDataBufferSize = 64000;

struct CmpDecodeState {
  uint16_t channels;          // always 1
  uint16_t bits_per_sample;   // of the PCM delivered: 8 or 16
  uint16_t frame_bytes;       // bits / 8 x channels
  uint32_t sample_rate;
  audio::ImaChannel ima;
  uint8_t* data;              // coded bytes read from the stream
  bool ended;                 // the data start lies beyond the item
};

struct CmpDecodeOptions {
  bool skip_tail = false;
  audio::ImaOptions ima;
};

// Prepares a zero-filled or used record for a stream whose header was read
// and moves the source to the data start.
void StartCmpDecode(CmpDecodeState& state, const CmpHeader& header, uint8_t* data_buffer,
                    audio::ByteSource& source, uint32_t data_offset);

// Writes PCM for as many whole coded bytes as fit in `size` (two samples
// each) into `out` and returns the bytes written; 0 at the end of the data.
uint32_t DecodeCmp(CmpDecodeState& state, audio::ByteSource& source, uint8_t* out, uint32_t size,
                   const CmpDecodeOptions& options);

}  // namespace kvl::cmpdec
