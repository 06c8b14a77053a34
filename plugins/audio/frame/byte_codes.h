// One-byte-per-sample codes decoded to 16-bit PCM: the CLU ADPCM and DW
// ADPCM delta steps with the chunked loop that reads the codes of an item
// through a fixed input buffer and writes one sample per code, and the
// G.711 A-law and mu-law companding codes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plugins/audio/frame/byte_source.h"
#include "plugins/common/little_endian.h"

namespace kvl::audio {

// The input buffer the decoding loop reads codes into.
inline constexpr uint32_t kByteCodeBufferSize = 64000;

// CLU ADPCM: bits 0-2 the magnitude, bit 3 subtracts, bits 4-7 shift the
// magnitude; the predictor wraps at 16 bits. Returns the new predictor.
int16_t CluAdpcmStep(int16_t& predictor, uint8_t code);

// DW ADPCM: the signed code is added to the accumulator (wrapping at 16
// bits); the sample is the accumulator shifted left, its low 16 bits (0 for
// a shift of 16 or more).
int16_t DwAdpcmStep(int16_t& accumulator, uint8_t code, uint8_t shift);

// G.711: the 16-bit linear sample of an A-law or mu-law byte.
int16_t ALawSample(uint8_t code);
int16_t MuLawSample(uint8_t code);

// `count` G.711 bytes to as many 16-bit little-endian samples at `out`.
void DecodeALaw(const uint8_t* in, size_t count, uint8_t* out);
void DecodeMuLaw(const uint8_t* in, size_t count, uint8_t* out);

// Decodes codes from the source's position into `out` until `size` bytes
// (rounded down to whole samples) are written, the source ends or a read
// returns nothing. Chunks of size / 2 codes, or of kByteCodeBufferSize
// codes while 2 * kByteCodeBufferSize or more bytes are left, are read into
// `input` (kByteCodeBufferSize bytes). `step(code)` gives each sample.
// Returns the bytes written.
template <class Step>
uint32_t DecodeByteCodes(ByteSource& source, uint8_t* input, uint8_t* out, uint32_t size, Step step) {
  uint32_t remaining = size & ~1u;
  uint32_t written = 0;
  while (remaining >= 2 && !source.AtEnd()) {
    uint32_t chunk = remaining >= 2 * kByteCodeBufferSize ? kByteCodeBufferSize : remaining / 2;
    uint32_t got = source.Read(input, chunk);
    if (got == 0) break;
    for (uint32_t i = 0; i < got; ++i) common::StoreLe16(out + written + 2 * i, uint16_t(step(input[i])));
    written += 2 * got;
    remaining -= 2 * got;
  }
  return written;
}

}  // namespace kvl::audio
