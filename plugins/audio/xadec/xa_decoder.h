// Decoding state of one XA stream: EA ADPCM in XA framing from the byte
// after the header to the end of the item, into 16-bit PCM.
//
// The record is plain data, so that the plug-in can keep it zero-filled in
// its per-stream storage. The caller allocates the data buffer
// (XaDataBufferSize bytes) and frees it with the record.
#pragma once

#include <cstdint>

#include "plugins/audio/frame/byte_source.h"
#include "plugins/audio/frame/ea_adpcm.h"
#include "plugins/audio/xadec/xa_header.h"

namespace kvl::xadec {

inline constexpr uint16_t kXaOutputBits = 16;
inline constexpr uint32_t kXaMaxBlocksPerRead = 4000;

struct XaDecodeState {
  uint16_t channels;
  uint16_t bits_per_sample;   // of the PCM delivered: always 16
  uint16_t frame_bytes;       // bits / 8 x channels
  uint32_t sample_rate;
  uint32_t block_size;        // 15 x channels
  uint8_t* data;              // source bytes read ahead
  uint32_t data_held;         // bytes of an incomplete block at the start of data
  uint8_t pending[audio::kEaXaPcmBytesPerChannel * 2];  // a decoded block not yet delivered
  uint32_t pending_offset;
  uint32_t pending_size;
  audio::EaChannel predictors[2];
};

// The decoder handles mono and stereo only; a header accepted with the
// channel check switched off may still state another count.
bool IsXaDecodable(const XaHeader& header);

// Bytes of the data buffer for the channel count: 4000 blocks.
inline constexpr uint32_t XaDataBufferSize(uint16_t channels) {
  return kXaMaxBlocksPerRead * audio::kEaXaBlockBytesPerChannel * channels;
}

// Prepares a zero-filled or used record for a stream whose header was read
// (the source positioned after it). False when the header is not decodable.
bool StartXaDecode(XaDecodeState& state, const XaHeader& header, uint8_t* data_buffer);

// Writes up to `size` bytes of PCM (whole sample frames) into `out` and
// returns the count; 0 at the end of the audio or when not even one frame
// fits. The predictors and a block cut by a small buffer carry over to the
// next call. The bytes of a block cut short by the end of the data are not
// decoded.
uint32_t DecodeXa(XaDecodeState& state, audio::ByteSource& source, uint8_t* out, uint32_t size,
                  bool use_clipping);

}  // namespace kvl::xadec
