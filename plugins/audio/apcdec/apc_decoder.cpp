/*
 * Sets up and runs APC decoding. StartApcDecode copies the channel count, rate and initial samples
 * from a parsed header. Each DecodeApc call then reads coded bytes into the caller's buffer and
 * passes them to the stereo or mono IMA routine. The predictors in state.ima carry across calls,
 * so the calls must follow one start in stream order.
 */
#include "plugins/audio/apcdec/apc_decoder.h"

#include <algorithm>

namespace kvl::apcdec {

void StartApcDecode(ApcDecodeState& state, const ApcHeader& header, uint8_t* data_buffer) {
  // Resetting the whole record first means nothing from a previous stream survives.
  state = ApcDecodeState{};
  state.channels = header.channels;
  state.bits_per_sample = kApcOutputBits;
  state.frame_bytes = uint16_t(kApcOutputBits / 8 * header.channels);
  state.sample_rate = header.sample_rate;
  state.ima[0].sample = header.initial[0];
  state.ima[1].sample = header.initial[1];
  state.data = data_buffer;
}

uint32_t DecodeApc(ApcDecodeState& state, audio::ByteSource& source, uint8_t* out, uint32_t size,
                   const audio::ImaOptions& options) {
  if (state.data == nullptr) return 0;
  uint32_t produced = 0;
  // Each coded byte yields four PCM bytes, so a 65536-byte request reads 16384 bytes; a request
  // below 4 bytes reads nothing and returns 0.
  uint32_t amount = std::min(size / 4, kApcDataBufferSize);
  while (!source.AtEnd() && amount != 0) {
    uint32_t got = source.Read(state.data, amount);
    if (got == 0) break;
    uint8_t* at = out + produced;
    size_t n = state.channels == 2 ? audio::DecodeImaStereoHighLeft16(state.ima, state.data, got, at, options)
                                   : audio::DecodeImaMonoHighFirst16(state.ima[0], state.data, got, at, options);
    produced += uint32_t(n);
    size -= uint32_t(n);
    amount = std::min(size / 4, kApcDataBufferSize);
  }
  return produced;
}

}  // namespace kvl::apcdec
