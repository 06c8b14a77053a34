#include "plugins/audio/xadec/xa_decoder.h"

#include <algorithm>
#include <cstring>

namespace kvl::xadec {
namespace {

uint32_t BlockPcmBytes(const XaDecodeState& s) { return audio::kEaXaPcmBytesPerChannel * s.channels; }

uint32_t TakePending(XaDecodeState& s, uint8_t* out, uint32_t space) {
  uint32_t n = std::min(space, s.pending_size - s.pending_offset);
  std::memcpy(out, s.pending + s.pending_offset, n);
  s.pending_offset += n;
  return n;
}

// Fills the data buffer with up to `blocks` whole blocks, after the bytes
// of an incomplete block kept from the last read. Returns the whole blocks
// available; 0 at the end of the data.
uint32_t ReadBlocks(XaDecodeState& s, audio::ByteSource& source, uint32_t blocks) {
  uint32_t wanted = blocks * s.block_size;
  uint32_t held = s.data_held;
  while (held < wanted && !source.AtEnd()) {
    uint32_t got = source.Read(s.data + held, wanted - held);
    if (got == 0) break;
    held += got;
    if (held >= s.block_size) break;
  }
  s.data_held = held;
  return held / s.block_size;
}

// Keeps the bytes after the first `blocks` blocks for the next read.
void DropBlocks(XaDecodeState& s, uint32_t blocks) {
  uint32_t used = blocks * s.block_size;
  s.data_held -= used;
  if (s.data_held != 0) std::memmove(s.data, s.data + used, s.data_held);
}

}  // namespace

bool IsXaDecodable(const XaHeader& header) { return header.channels == 1 || header.channels == 2; }

bool StartXaDecode(XaDecodeState& state, const XaHeader& header, uint8_t* data_buffer) {
  if (!IsXaDecodable(header)) return false;
  state = XaDecodeState{};
  state.channels = header.channels;
  state.bits_per_sample = kXaOutputBits;
  state.frame_bytes = uint16_t(kXaOutputBits / 8 * header.channels);
  state.sample_rate = header.sample_rate;
  state.block_size = audio::kEaXaBlockBytesPerChannel * header.channels;
  state.data = data_buffer;
  return true;
}

uint32_t DecodeXa(XaDecodeState& state, audio::ByteSource& source, uint8_t* out, uint32_t size,
                  bool use_clipping) {
  if (state.data == nullptr || state.frame_bytes == 0) return 0;
  uint32_t space = size - size % state.frame_bytes;
  uint32_t produced = TakePending(state, out, space);
  const uint32_t block_pcm = BlockPcmBytes(state);
  while (produced < space) {
    uint32_t room_blocks = (space - produced) / block_pcm;
    uint32_t blocks = ReadBlocks(state, source, std::clamp<uint32_t>(room_blocks, 1, kXaMaxBlocksPerRead));
    if (blocks == 0) break;
    if (room_blocks == 0) {
      // Less than a block's PCM fits: decode one block aside and hand out
      // what fits now, the rest on the next call.
      audio::DecodeEaXaBlocks(state.predictors, state.channels, state.data, 1, state.pending, use_clipping);
      state.pending_offset = 0;
      state.pending_size = block_pcm;
      DropBlocks(state, 1);
      produced += TakePending(state, out + produced, space - produced);
      break;
    }
    blocks = std::min(blocks, room_blocks);
    produced += uint32_t(
        audio::DecodeEaXaBlocks(state.predictors, state.channels, state.data, blocks, out + produced, use_clipping));
    DropBlocks(state, blocks);
  }
  return produced;
}

}  // namespace kvl::xadec
