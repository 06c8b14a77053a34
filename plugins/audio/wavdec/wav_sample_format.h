// What the samples of a RIFF WAVE item are, and so how the plug-in delivers
// them: PCM the host plays as it is (8 and 16 bits), samples it converts to
// 16-bit PCM itself (24- and 32-bit integers, 32- and 64-bit floats, also
// behind WAVE_FORMAT_EXTENSIBLE), or data for a codec.
#pragma once

#include <cstdint>

#include "plugins/audio/wavdec/wav_header.h"

namespace kvl::wavdec {

inline constexpr uint16_t kWaveFloatTag = 3;
inline constexpr uint16_t kWaveExtensibleTag = 0xFFFE;

enum class WavSampleCoding : uint8_t { kInt24, kInt32, kFloat32, kFloat64 };

enum class WavDataPath : uint8_t {
  kPcm,        // read into the host's buffer unchanged
  kConverted,  // converted to 16-bit PCM by the plug-in
  kCodec,      // handed to a codec
};

struct WavSamples {
  WavDataPath path;
  WavSampleCoding coding;  // kConverted only
  // One frame of the data as stored (kPcm, kConverted): the samples' whole
  // bytes times the channels, or the block align when that gives nothing.
  uint32_t frame_bytes;
};

// The format tag that describes the samples: for WAVE_FORMAT_EXTENSIBLE the
// sub-format's tag when the record carries the standard sub-format GUID;
// the format tag otherwise (and for an extensible record without one, or a
// header read without its whole "fmt " body).
uint16_t WavSampleTag(const WavHeader& header);

WavSamples WavSamplesOf(const WavHeader& header);

// Bytes of one frame: (bits / 8) x channels, or `block_align` when that
// gives 0. Decode reads and delivers whole frames of this size, whatever
// the file's block align says, so a damaged block align cannot misalign the
// samples after it; times count the same frames.
uint32_t WavFrameBytes(uint16_t bits, uint16_t channels, uint16_t block_align);

}  // namespace kvl::wavdec
