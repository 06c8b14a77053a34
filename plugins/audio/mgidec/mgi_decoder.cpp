/*
 * Turns MGI section records into 16-bit stereo PCM. StartMgiDecode stores the format constants,
 * the records and the data buffer, then enters section 0. Each DecodeMgi call walks a section's
 * byte position through its EA ADPCM part, then its PCM part, then moves on to the next section.
 * Reads are sequential, so the source offset must stay in step with the state's position;
 * EnterSection restores that step by seeking, and also clears the predictors. SeekMgi converts a
 * time into bytes of output and enters the section that holds it.
 */
#include "plugins/audio/mgidec/mgi_decoder.h"

#include <algorithm>

#include "plugins/common/mul_div.h"

namespace kvl::mgidec {
namespace {

// A section index equal to section_count means the audio has ended; DecodeMgi's loop stops there.
void EnterSection(MgiDecodeState& state, audio::ByteSource& source, uint32_t section) {
  state.current_section = section;
  state.position = 0;
  state.predictors[0] = {};
  state.predictors[1] = {};
  // A section that cannot be reached ends the audio.
  if (section < state.section_count && !source.SeekTo(state.sections[section].start)) {
    state.current_section = state.section_count;
  }
}

// Decodes from the EA ADPCM part; false when nothing more can be produced
// in this call.
bool DecodeAdpcm(MgiDecodeState& state, audio::ByteSource& source, const MgiSection& section, uint8_t*& out,
                 uint32_t& size, bool use_clipping) {
  // A 30-byte block gives 112 bytes of PCM, so dividing size by 4 keeps the output inside size.
  // For size 4480: 4480 / 4 / 30 = 37 blocks, 1110 bytes read and 4144 written. At most 4000
  // blocks (120000 bytes), which is the data buffer's size.
  uint32_t amount = std::min(size / 4 / kMgiBlockSize, kMgiMaxBlocksPerRead) * kMgiBlockSize;
  // When the ADPCM part is not a multiple of 30 bytes, the last read comes up short of a whole
  // block.
  amount = std::min(amount, section.adpcm_length - state.position);
  // No room for one block (size below 120), or the part is used up.
  if (amount == 0) return false;
  uint32_t got = source.Read(state.data, amount);
  if (got == 0) return false;
  audio::EaPairedOptions options;
  options.use_clipping = use_clipping;
  uint32_t blocks = got / kMgiBlockSize;
  for (uint32_t b = 0; b < blocks; ++b) {
    audio::DecodeEaPairedBlock(state.predictors, kMgiChannels, state.data + b * kMgiBlockSize, kMgiBlockSize, out,
                               options);
    out += kMgiBlockPcm;
  }
  size -= blocks * kMgiBlockPcm;
  state.position += got;  // the bytes of a block cut short are passed over
  return true;
}

// Copies whole frames of the PCM part; a part that ends inside a frame
// has that frame's bytes passed over.
bool CopyPcm(MgiDecodeState& state, audio::ByteSource& source, const MgiSection& section, uint8_t*& out,
             uint32_t& size) {
  // Bytes left in the PCM part; fewer than 4 are skipped without being read, since the next
  // section's EnterSection seeks anyway.
  uint32_t left = section.adpcm_length + section.pcm_length - state.position;
  uint32_t whole = left - left % kMgiFrameSize;
  if (whole == 0) {
    state.position += left;
    return true;
  }
  // Whole frames that fit both the output and the part; 0 when size is below 4, which ends this
  // call.
  uint32_t amount = std::min(size - size % kMgiFrameSize, whole);
  if (amount == 0) return false;
  uint32_t got = source.Read(out, amount);
  if (got == 0) return false;
  // A short read's trailing partial frame is written but not counted, and position still moves
  // past it.
  uint32_t frames = got - got % kMgiFrameSize;
  out += frames;
  size -= frames;
  state.position += got;
  return true;
}

}  // namespace

void StartMgiDecode(MgiDecodeState& state, MgiSection* sections, uint32_t count, uint8_t* data,
                    audio::ByteSource& source) {
  state.channels = kMgiChannels;
  state.bits = kMgiBits;
  state.frame_size = kMgiFrameSize;
  state.sample_rate = kMgiSampleRate;
  state.block_size = kMgiBlockSize;
  state.section_count = count;
  state.sections = sections;
  state.data = data;
  EnterSection(state, source, 0);
}

uint32_t DecodeMgi(MgiDecodeState& state, audio::ByteSource& source, uint8_t* out, uint32_t size,
                   bool use_clipping) {
  // A source already at its end gives 0 without touching the state.
  if (source.AtEnd()) return 0;
  uint8_t* const begin = out;
  while (state.current_section < state.section_count) {
    const MgiSection& section = state.sections[state.current_section];
    bool more;
    if (state.position < section.adpcm_length) {
      more = DecodeAdpcm(state, source, section, out, size, use_clipping);
    } else if (state.position < section.adpcm_length + section.pcm_length) {
      more = CopyPcm(state, source, section, out, size);
    } else {
      // Moving to the next section produces no output, so the loop goes on to fill size from
      // there.
      EnterSection(state, source, state.current_section + 1);
      more = true;
    }
    if (!more) break;
  }
  // Bytes written in this call, always whole 4-byte frames.
  return uint32_t(out - begin);
}

void SeekMgi(MgiDecodeState& state, audio::ByteSource& source, uint32_t ms) {
  // Milliseconds to output bytes: 1234 ms × 88200 / 1000 = 108838.8, rounded to 108839, then cut
  // to the frame boundary, 108836.
  uint32_t a = common::MulDivRound(ms, state.sample_rate * state.frame_size, 1000);
  a -= a % kMgiFrameSize;
  uint32_t section = 0;
  // Each section that ends at or before the target is skipped; the rest of the target inside the
  // found section is dropped, so playback starts at that section's beginning. A time past all
  // sections enters section_count, the end.
  while (section < state.section_count && a >= state.sections[section].decoded_size) {
    a -= state.sections[section].decoded_size;
    ++section;
  }
  EnterSection(state, source, section);
}

}  // namespace kvl::mgidec
