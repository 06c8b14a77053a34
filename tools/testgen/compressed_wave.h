// Compressed RIFF WAVE files made without the Audio Compression Manager,
// in the layouts its standard codecs read: IMA ADPCM (tag 0x11),
// Microsoft ADPCM (tag 2, with the standard coefficient table), and G.711
// A-law (tag 6) and mu-law (tag 7). Each has a "fact" chunk with the
// frame count.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kvl::testgen {

// Interleaved 16-bit samples of 1 or 2 channels as IMA ADPCM blocks of
// `block_align` bytes: per channel a 4-byte header (first sample, step
// index), then per channel groups of 4 bytes holding 8 codes, the low four
// bits first. The last block is filled up with silence.
std::vector<uint8_t> MakeImaAdpcmWave(std::span<const int16_t> samples, uint16_t channels, uint32_t rate,
                                      uint16_t block_align);

// Interleaved samples of 1 or 2 channels as Microsoft ADPCM.
std::vector<uint8_t> MakeMsAdpcmWave(std::span<const int16_t> samples, uint16_t channels, uint32_t rate,
                                     uint16_t block_align);

// One G.711 byte of a 16-bit sample.
uint8_t ALawByte(int16_t sample);
uint8_t MuLawByte(int16_t sample);

// Interleaved samples as 8-bit G.711, A-law or mu-law.
std::vector<uint8_t> MakeG711Wave(std::span<const int16_t> samples, uint16_t channels, uint32_t rate, bool a_law);

}  // namespace kvl::testgen
