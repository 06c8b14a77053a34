// Origin MGI files for tests: the 20-byte header, filler bytes, the section
// table and sections of EA ADPCM (paired framing, full stereo blocks)
// followed by 16-bit stereo PCM.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kvl::testgen {

struct MgiSectionSpec {
  std::vector<int16_t> adpcm;  // stereo samples coded as EA ADPCM (padded to whole blocks)
  std::vector<int16_t> pcm;    // stereo samples stored as they are
  uint32_t index = 0;          // the descriptor's section index
};

struct MgiFileSpec {
  uint32_t unknown1 = 0;        // header field at 4
  uint32_t bound_a = 1000;      // header field at 8
  uint32_t unknown2 = 0;        // header field at 12
  uint32_t bound_b = 1;         // header field at 16
  std::vector<uint8_t> filler;  // between the header and the table
  std::vector<MgiSectionSpec> sections;
  uint32_t last_index = 0;      // the end marker's index and decoded size
  uint32_t last_size = 0;
  std::vector<uint8_t> trailer;  // bytes after the audio
};

struct MgiFile {
  std::vector<uint8_t> bytes;
  uint32_t table_position = 0;
  uint32_t audio_end = 0;          // the end marker's start
  std::vector<uint32_t> starts;    // of each section
};

// Encodes the sections and lays the file out.
MgiFile MakeMgiFile(const MgiFileSpec& form);

// A file of 22050 Hz stereo samples in sections of one second each: EA
// ADPCM, then the last 100 frames of the second as PCM.
std::vector<uint8_t> MakeMgiFromStereo(std::span<const int16_t> stereo);

}  // namespace kvl::testgen
