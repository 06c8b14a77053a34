// Compressed WAVE files for tests: IMA ADPCM (tag 0x11) and Microsoft
// ADPCM (tag 2), mono or stereo, in whole blocks.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kvl::testgen {

// IMA ADPCM blocks: per channel a 4-byte header (first sample, step index,
// 0), then groups of 4 bytes per channel holding 8 codes, low four bits
// first. The last block is filled up with silence.
std::vector<uint8_t> MakeImaAdpcmWave(std::span<const int16_t> samples, uint16_t channels, uint32_t rate,
                                      uint16_t block_align);

// Microsoft ADPCM with the seven standard coefficient pairs.
std::vector<uint8_t> MakeMsAdpcmWave(std::span<const int16_t> samples, uint16_t channels, uint32_t rate,
                                     uint16_t block_align);

}  // namespace kvl::testgen
