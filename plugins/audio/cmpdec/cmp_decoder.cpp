/*
 * Turns CMP data into mono PCM: StartCmpDecode resets the record, picks 8- or 16-bit output from
 * the header and seeks the source to the data start, and DecodeCmp then reads coded bytes into the
 * record's data buffer and expands each one into two samples through the shared IMA ADPCM
 * routines. InputAmount limits each read to what the output space can hold, to one buffer at most,
 * and to 17 bytes before the end when skip_tail is set.
 */
#include "plugins/audio/cmpdec/cmp_decoder.h"

#include <algorithm>

namespace kvl::cmpdec {
namespace {

// Coded bytes to read next: what fits in the space left, at most a data
// buffer, and with SkipTail nothing of the last 17 bytes.
uint32_t InputAmount(const CmpDecodeState& s, audio::ByteSource& source, uint32_t space, bool skip_tail) {
  // Each coded byte gives two samples, 2 bytes of 8-bit output or 4 bytes of 16-bit output, so
  // 1000 bytes of 16-bit space allow 250 coded bytes.
  uint32_t amount = std::min(s.bits_per_sample == 8 ? space / 2 : space / 4, kCmpDataBufferSize);
  if (skip_tail) {
    uint32_t size = source.Size();
    uint32_t position = source.Tell();
    uint32_t left = size > position ? size - position : 0;
    // The last 17 bytes of the item are never read; if 17 or fewer remain, the amount is 0 and
    // decoding stops.
    amount = std::min(amount, left > kCmpTailSize ? left - kCmpTailSize : 0);
  }
  return amount;
}

}  // namespace

void StartCmpDecode(CmpDecodeState& state, const CmpHeader& header, uint8_t* data_buffer,
                    audio::ByteSource& source, uint32_t data_offset) {
  // Everything is reset, the IMA channel state included, so a reused record starts like a
  // zero-filled one.
  state = CmpDecodeState{};
  state.channels = 1;
  state.bits_per_sample = CmpOutputBits(header);
  state.frame_bytes = uint16_t(state.bits_per_sample / 8);
  state.sample_rate = header.sample_rate;
  state.data = data_buffer;
  // When the data start lies past the item or the seek fails, the stream is marked ended and
  // DecodeCmp returns 0 from its first call.
  state.ended = data_offset > source.Size() || !source.SeekTo(data_offset);
}

uint32_t DecodeCmp(CmpDecodeState& state, audio::ByteSource& source, uint8_t* out, uint32_t size,
                   const CmpDecodeOptions& options) {
  if (state.data == nullptr || state.ended) return 0;
  uint32_t produced = 0;
  uint32_t amount = InputAmount(state, source, size, options.skip_tail);
  // Keeps reading while there is input and output space; the amount is worked out again after each
  // piece from the space still left.
  while (!source.AtEnd() && amount != 0) {
    uint32_t got = source.Read(state.data, amount);
    // A read that returns nothing ends the call with what was produced so far, so the loop cannot
    // spin on a source that stalls.
    if (got == 0) break;
    uint8_t* at = out + produced;
    size_t n = state.bits_per_sample == 8 ? audio::DecodeImaMonoLowFirst8(state.ima, state.data, got, at, options.ima)
                                          : audio::DecodeImaMonoLowFirst16(state.ima, state.data, got, at, options.ima);
    produced += uint32_t(n);
    size -= uint32_t(n);
    amount = InputAmount(state, source, size, options.skip_tail);
  }
  return produced;
}

}  // namespace kvl::cmpdec
