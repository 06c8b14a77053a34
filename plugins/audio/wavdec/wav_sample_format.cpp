/*
 * Decides how a WAVE item's samples are delivered. WavSampleTag looks through a
 * WAVE_FORMAT_EXTENSIBLE record to its sub-format tag, but only when the body is long enough and
 * the GUID's last 12 bytes match. WavSamplesOf passes that tag and the bit depth to Converts to
 * choose one of three paths. WavFrameBytes sizes the frame used by both PCM paths; codec data gets
 * a frame of 0.
 */
#include "plugins/audio/wavdec/wav_sample_format.h"

#include <cstring>

#include "plugins/common/little_endian.h"

namespace kvl::wavdec {
namespace {

// WAVE_FORMAT_EXTENSIBLE: after the 18-byte record, valid bits (16),
// channel mask (32) and the sub-format GUID, whose first 32-bit field is
// the format tag and whose other 12 bytes are fixed.
constexpr size_t kSubFormatOffset = 24;
constexpr size_t kExtensibleRecordSize = 40;
constexpr uint8_t kSubFormatTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Only four tag and bit pairs convert. 8- and 16-bit PCM return false here, so WavSamplesOf sends
// them to kPcm. On false, `coding` is left as the caller set it.
bool Converts(uint16_t tag, uint16_t bits, WavSampleCoding& coding) {
  if (tag == kWavePcmTag && bits == 24) coding = WavSampleCoding::kInt24;
  else if (tag == kWavePcmTag && bits == 32) coding = WavSampleCoding::kInt32;
  else if (tag == kWaveFloatTag && bits == 32) coding = WavSampleCoding::kFloat32;
  else if (tag == kWaveFloatTag && bits == 64) coding = WavSampleCoding::kFloat64;
  else return false;
  return true;
}

}  // namespace

uint16_t WavSampleTag(const WavHeader& header) {
  const std::vector<uint8_t>& body = header.fmt_body;
  // A body under 40 bytes, such as a header read without its whole "fmt " body, keeps the plain
  // tag. This keeps the reads at offsets 24 to 39 inside the body.
  if (header.format.format_tag != kWaveExtensibleTag || body.size() < kExtensibleRecordSize) {
    return header.format.format_tag;
  }
  const uint8_t* guid = body.data() + kSubFormatOffset;
  uint32_t tag = common::LoadLe32(guid);
  // A sub-format value above 0xFFFF cannot be a 16-bit tag, so the code falls back to the
  // extensible tag, which WavSamplesOf then routes to kCodec.
  if (tag > 0xFFFF || std::memcmp(guid + 4, kSubFormatTail, sizeof kSubFormatTail) != 0) {
    return header.format.format_tag;
  }
  return uint16_t(tag);
}

WavSamples WavSamplesOf(const WavHeader& header) {
  const WavFormat& f = header.format;
  uint16_t tag = WavSampleTag(header);
  uint32_t frame = WavFrameBytes(f.bits_per_sample, f.channels, f.block_align);
  WavSampleCoding coding{};
  // Conversion is tested before plain PCM, so 24-bit PCM is converted. 16-bit PCM falls through to
  // kPcm with a value-initialised coding that the path does not use.
  if (Converts(tag, f.bits_per_sample, coding)) return {WavDataPath::kConverted, coding, frame};
  if (tag == kWavePcmTag) return {WavDataPath::kPcm, coding, frame};
  return {WavDataPath::kCodec, coding, 0};
}

uint32_t WavFrameBytes(uint16_t bits, uint16_t channels, uint16_t block_align) {
  // For example, 16 bits and 2 channels give 4. Fewer than 8 bits gives 0, so block_align is used.
  // The division drops a partial byte, so 12 bits count 1 byte per channel.
  uint32_t frame = uint32_t(bits / 8) * channels;
  return frame != 0 ? frame : block_align;
}

}  // namespace kvl::wavdec
