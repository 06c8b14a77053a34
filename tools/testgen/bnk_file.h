// Electronic Arts sounds for tests: "PT" headers with their audio
// sub-header, single-sound files, "BNKl" banks of sounds, and a larger
// archive-like file that holds banks among other data. Samples are EA ADPCM
// in the paired framing with a shortened last block.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kvl::testgen {

struct PtSoundSpec {
  uint16_t channels = 1;
  uint32_t sample_rate = 22050;
  uint8_t compression = 7;
  std::vector<int16_t> samples;  // interleaved
};

// A PT header: "PT" 00 00, a skipped tag, the audio sub-header (channels,
// compression, rate, frames, data position, each a 4-byte value; the rate
// left out when it is 22050), its end tag and the end tag 0xFF.
std::vector<uint8_t> PtHeaderBytes(const PtSoundSpec& sound, uint32_t frames, uint32_t data_position);

// The sound's EA ADPCM data.
std::vector<uint8_t> EncodePtData(const PtSoundSpec& sound);

// A single-sound file: the PT header with the data right after it.
std::vector<uint8_t> MakeEasFile(const PtSoundSpec& sound);

struct BnkBank {
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> headers;  // offset of each sound's PT header from the bank's start
};

// A bank: "BNKl", the number of table entries at 6, the table at 12 (each
// entry the distance from itself to a PT header; a sound of nullopt is an
// empty slot, entry 0), the PT headers, then the sounds' data (data
// positions counted from the bank's start).
BnkBank MakeBank(const std::vector<std::optional<PtSoundSpec>>& slots);

struct HeldMember {
  uint32_t offset;
  std::vector<uint8_t> bytes;
};

// A file holding the given members after a small directory of offsets and
// sizes, with filler bytes between members; returns the file and fills in
// each member's offset.
std::vector<uint8_t> MakeBankHolder(std::vector<HeldMember>& members);

}  // namespace kvl::testgen
