/*
 * Turns the block chain of a VOC stream into PCM at one output rate, keeping all progress in a
 * VocDecodeState that StartVocDecode must fill first. DecodeVoc loops over the blocks. When the
 * current block's byte count reaches zero, EnterNextBlock reads the next usable record's fixed
 * fields and seeks the source to its samples. Each block is then served by FillSilence,
 * ConvertSamples (block rate differs from the output rate) or CopySamples. SeekVoc sets the same
 * fields inside the block that holds a given time, so a later DecodeVoc simply carries on from
 * there.
 */
#include "plugins/audio/vocdec/voc_decoder.h"

#include <algorithm>
#include <cstring>

#include "plugins/common/little_endian.h"
#include "plugins/common/mul_div.h"

namespace kvl::vocdec {
namespace {

// Saturation value: 32-bit results above it are clamped to it, and MulDivWide returns it on
// overflow or a zero divisor.
constexpr uint32_t kLargest = 0xFFFFFFFFu;

// a * b / c rounded to nearest with 64-bit operands; the largest value when
// the result does not fit (or c is 0).
uint64_t MulDivWide(uint64_t a, uint64_t b, uint64_t c) { return common::MulDivRound64(a, b, c).value_or(kLargest); }

uint32_t Clamp32(uint64_t v) { return v > kLargest ? kLargest : uint32_t(v); }

// A block rate of 0 takes the plain copy path, as does a rate equal to the output rate.
bool Converts(const VocDecodeState& s) { return s.current_rate != 0 && s.current_rate != s.output_rate; }

// Starts the conversion counters for the bytes now remaining in the block.
void StartBlockConversion(VocDecodeState& s) {
  // Only whole frames count: 1001 bytes with 2-byte frames give 500 input frames.
  s.in_frames = s.remaining / s.frame_size;
  s.in_read = 0;
  s.out_next = 0;
  s.held_first = 0;
  s.held_count = 0;
  // Output frames for the block, rounded: 500 frames at 11025 Hz give 1000 at 22050 Hz. Left 0
  // when no conversion is done.
  s.out_frames = Converts(s) ? Clamp32(MulDivWide(s.in_frames, s.output_rate, s.current_rate)) : 0;
}

void SetSilence(VocDecodeState& s, uint64_t output_frames) {
  uint64_t bytes = output_frames * s.frame_size;
  // Above 32 bits the byte count is capped at the largest whole-frame multiple (0xFFFFFFFE for
  // 2-byte frames), so FillSilence's whole-frame trimming still drains it to exactly zero.
  s.remaining = Clamp32(bytes > kLargest ? kLargest - kLargest % s.frame_size : bytes);
  s.silence = 1;
}

// Makes the first block with sound from the current record on current:
// the source at its samples, the rate and the bytes it gives. False when
// the chain is used up.
bool EnterNextBlock(VocDecodeState& s, audio::ByteSource& source) {
  // Starts at current itself; DecodeVoc advances the index after a block drains. Records whose
  // fixed fields cannot be read are passed over like unknown types.
  for (; s.current < s.list.count; ++s.current) {
    const VocBlock& b = s.list.blocks[s.current];
    uint8_t fixed[12];
    // The source may sit anywhere after a previous block or a seek, so each record is read from
    // its own body.
    source.SeekTo(b.body);
    switch (b.type) {
      case kVocSound:
        if (source.Read(fixed, 2) != 2) continue;
        s.current_rate = VocRateOf(fixed[0]);
        // A block no longer than its fixed fields gives 0 bytes; DecodeVoc then drains it at once
        // and moves on.
        s.remaining = b.size > 2 ? b.size - 2 : 0;
        s.silence = 0;
        break;
      case kVocContinue:
        // No fixed fields and no rate of its own: the previous block's current_rate stays in
        // force.
        s.remaining = b.size;
        s.silence = 0;
        break;
      case kVocSilence:
        if (source.Read(fixed, 3) != 3) continue;
        // The length word holds one less than the frame count, hence the + 1 below.
        s.current_rate = VocRateOf(fixed[2]);
        // Length frames at the block's rate, as output frames.
        SetSilence(s, MulDivWide(uint32_t(common::LoadLe16(fixed)) + 1, s.output_rate, s.current_rate));
        break;
      case kVocNewSound:
        if (source.Read(fixed, 12) != 12) continue;
        s.current_rate = common::LoadLe32(fixed);
        s.remaining = b.size > 12 ? b.size - 12 : 0;
        s.silence = 0;
        break;
      default:
        continue;
    }
    // Silence has no input frames, so only sound blocks get conversion counters.
    if (!s.silence) StartBlockConversion(s);
    return true;
  }
  return false;
}

void EndOfData(VocDecodeState& s) {
  // Setting current to count makes EnterNextBlock fail at once, so every later DecodeVoc returns
  // 0.
  s.remaining = 0;
  s.current = s.list.count;
}

uint32_t FillSilence(VocDecodeState& s, uint8_t* out, uint32_t space) {
  uint32_t n = std::min(space, s.remaining);
  n -= n % s.frame_size;
  // Silence is 0 for signed 16-bit samples and the midpoint 0x80 for unsigned 8-bit ones.
  std::memset(out, s.bits == 16 ? 0 : 0x80, n);
  s.remaining -= n;
  return n;
}

uint32_t CopySamples(VocDecodeState& s, audio::ByteSource& source, uint8_t* out, uint32_t space) {
  uint32_t n = std::min(space, s.remaining);
  n -= n % s.frame_size;
  if (n == 0) {
    // Less than a frame left in the block: nothing to play in it.
    s.remaining = 0;
    return 0;
  }
  uint32_t got = source.Read(out, n);
  s.remaining -= got;
  // A short read means the stream itself ended, so the whole chain ends rather than just this
  // block.
  if (got < n) EndOfData(s);
  // A trailing partial frame is read but not counted: 5 bytes with 2-byte frames report 4.
  return got - got % s.frame_size;
}

// Reads input frames from `first` on into the conversion buffer.
bool HoldFrom(VocDecodeState& s, audio::ByteSource& source, uint32_t first) {
  const uint32_t fs = s.frame_size;
  if (first > s.in_read) {
    // Downsampling skips input frames, so the source is moved forward over them instead of reading
    // them.
    source.SeekTo(source.Tell() + (first - s.in_read) * fs);
    s.in_read = first;
  }
  // At most the buffer's worth of whole frames (32000 for 2-byte frames), and never past the
  // block's end.
  uint32_t frames = std::min(kVocConversionBufferSize / fs, s.in_frames - first);
  uint32_t got = source.Read(s.conversion, frames * fs) / fs;
  s.held_first = first;
  s.held_count = got;
  s.in_read = first + got;
  return got != 0;
}

uint32_t ConvertSamples(VocDecodeState& s, audio::ByteSource& source, uint8_t* out, uint32_t space) {
  const uint32_t fs = s.frame_size;
  uint32_t produced = 0;
  while (produced + fs <= space && s.out_next < s.out_frames) {
    // Input frame for this output frame, rounded: from 22050 Hz down to 11025 Hz output frame 3
    // maps to input 6, so every other input frame is dropped.
    uint32_t in = Clamp32(MulDivWide(s.out_next, s.current_rate, s.output_rate));
    in = std::min(in, s.in_frames - 1);
    // The mapped input never decreases as out_next grows, so a read is needed only once it passes
    // the held window.
    if (in >= s.held_first + s.held_count && !HoldFrom(s, source, in)) {
      EndOfData(s);
      return produced;
    }
    std::memcpy(out + produced, s.conversion + size_t(in - s.held_first) * fs, fs);
    produced += fs;
    ++s.out_next;
  }
  // Unread input bytes are simply left behind: EnterNextBlock seeks to the next body anyway.
  if (s.out_next >= s.out_frames) s.remaining = 0;
  return produced;
}

}  // namespace

void StartVocDecode(VocDecodeState& state, const VocSummary& summary, VocBlockList list, uint8_t* conversion) {
  // Zero-filling leaves remaining at 0 and current at 0, so the first DecodeVoc enters record 0.
  state = VocDecodeState{};
  state.list = list;
  state.conversion = conversion;
  state.channels = summary.channels;
  state.bits = summary.bits;
  state.frame_size = summary.frame_size;
  state.output_rate = summary.rate;
  state.current_rate = summary.rate;
  state.packing = summary.packing;
}

uint32_t DecodeVoc(VocDecodeState& s, audio::ByteSource& source, uint8_t* out, uint32_t size) {
  // Only unpacked samples with a nonzero frame size are decoded.
  if (s.list.blocks == nullptr || s.frame_size == 0 || s.packing != 0) return 0;
  // Whole frames only: a size of 7 with 4-byte frames gives room for 4 bytes, and a size under one
  // frame gives 0.
  const uint32_t space = size - size % s.frame_size;
  uint32_t produced = 0;
  while (produced < space) {
    if (s.remaining == 0 && !EnterNextBlock(s, source)) break;
    uint32_t room = space - produced;
    if (s.silence) {
      produced += FillSilence(s, out + produced, room);
    } else if (Converts(s)) {
      produced += ConvertSamples(s, source, out + produced, room);
    } else {
      produced += CopySamples(s, source, out + produced, room);
    }
    // Guarded so that EndOfData's current == count is not pushed beyond the list.
    if (s.remaining == 0 && s.current < s.list.count) ++s.current;
  }
  return produced;
}

void SeekVoc(VocDecodeState& s, audio::ByteSource& source, uint32_t ms) {
  if (s.list.blocks == nullptr || s.frame_size == 0) return;
  if (ms == 0) {
    // Back to where Open left the stream, with any leading silence.
    s.current = 0;
    s.remaining = 0;
    s.silence = 0;
    s.current_rate = s.output_rate;
    return;
  }
  uint32_t i = 0;
  uint32_t left = ms;
  while (i < s.list.count && s.list.blocks[i].time_ms <= left) left -= s.list.blocks[i++].time_ms;
  // Past the last block the state is left unchanged.
  if (i == s.list.count || s.list.blocks[i].frame_size == 0) return;
  const VocBlock& b = s.list.blocks[i];
  const bool silence = b.type == kVocSilence;
  // Whole frames into the samples, which follow the block's fixed fields.
  uint64_t a = silence ? 0 : MulDivWide(left, uint64_t(b.frame_size) * b.rate, 1000);
  a -= a % b.frame_size;
  a += b.type == kVocSound ? 2 : b.type == kVocNewSound ? 12 : 0;
  // Kept within the block's size, so the seek never leaves the block.
  uint32_t offset = Clamp32(std::min<uint64_t>(a, b.size));
  s.current = i;
  s.current_rate = b.rate;
  source.SeekTo(Clamp32(uint64_t(b.body) + offset));
  if (silence) {
    // Silence still to play in the block, from its remaining milliseconds at the output rate.
    SetSilence(s, MulDivWide(b.time_ms - left, s.output_rate, 1000));
  } else {
    s.silence = 0;
    s.remaining = b.size - offset;
    // The conversion counters restart at the seek point, treating the rest of the block as a fresh
    // input run.
    StartBlockConversion(s);
  }
}

}  // namespace kvl::vocdec
