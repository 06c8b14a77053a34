/*
 * Plays back the audio of an FST video's played frames through a ByteSource, skipping the video
 * bytes that come before each frame's audio. The fields current, frame_start and delivered
 * together mark the next byte to read. NextFrame moves them forward and GiveBack moves them back,
 * so that DecodeFst only ever hands out whole samples. SeekFst rebuilds them by walking forward
 * from the first frame.
 */
#include "plugins/audio/fstdec/fst_decoder.h"

#include <algorithm>

#include "plugins/common/mul_div.h"

namespace kvl::fstdec {
namespace {

// Source positions are 32-bit, so a frame or a read that reaches past this value cannot be
// addressed.
constexpr uint64_t kLimit = 0xFFFFFFFFu;

uint32_t Played(const FstDecodeState& s) { return FstPlayedFrames(s.frames, s.lead_in); }

// A bit depth below 8 gives a frame_size of 0; treating the sample as one byte keeps the modulo
// arithmetic below defined.
uint32_t SampleSize(const FstDecodeState& s) { return s.frame_size != 0 ? s.frame_size : 1; }

uint32_t FirstFrameStart(const FstDecodeState& s) { return kFstHeaderSize + s.frames * kFstEntrySize; }

// Moves to the next frame; false when its position cannot be addressed.
bool NextFrame(FstDecodeState& s) {
  uint64_t next = uint64_t(s.frame_start) + FstTable::Video(s.table, s.current) + FstTable::Audio(s.table, s.current);
  ++s.current;
  s.delivered = 0;
  if (next > kLimit) return false;
  s.frame_start = uint32_t(next);
  return true;
}

// Takes back the last `bytes` handed out (an incomplete sample), which may
// reach into earlier frames.
void GiveBack(FstDecodeState& s, uint32_t bytes) {
  // Example with 16-bit samples and audio sizes 1001 then 0. After frame 0 and the empty frame 1,
  // current is 2 and delivered is 0. Giving back 1 byte steps back to frame 0 with delivered 1001,
  // which leaves 1000.
  while (bytes > s.delivered && s.current > 0) {
    bytes -= s.delivered;
    --s.current;
    uint32_t audio = FstTable::Audio(s.table, s.current);
    s.frame_start -= FstTable::Video(s.table, s.current) + audio;
    s.delivered = audio;
  }
  s.delivered -= std::min(bytes, s.delivered);
}

}  // namespace

// Takes ownership of the table; whoever ends decoding frees it with std::free. A depth of 12 bits
// gives a frame_size of 1.
void StartFstDecode(FstDecodeState& state, const FstHeader& header, uint8_t* table) {
  state = FstDecodeState{};
  state.channels = 1;
  state.bits = header.bits;
  state.frame_size = uint16_t(header.bits / 8);
  state.rate = header.rate;
  state.frames = header.frames;
  state.table = table;
  state.lead_in = FstLeadIn(table, header.frames);
  state.frame_start = FirstFrameStart(state);
}

uint32_t DecodeFst(FstDecodeState& s, audio::ByteSource& source, uint8_t* out, uint32_t size) {
  if (s.table == nullptr) return 0;
  const uint32_t sample = SampleSize(s);
  // Only whole samples fit: a size of 3 with 16-bit samples gives a space of 2.
  const uint32_t space = size - size % sample;
  uint32_t written = 0;
  while (s.current < Played(s) && written < space) {
    uint32_t audio = FstTable::Audio(s.table, s.current);
    uint32_t n = std::min(audio - s.delivered, space - written);
    if (n != 0) {
      uint64_t at = uint64_t(s.frame_start) + FstTable::Video(s.table, s.current) + s.delivered;
      // A read that would pass the addressable range is treated as having got no data.
      uint32_t got = at + n <= kLimit && source.SeekTo(uint32_t(at)) ? source.Read(out + written, n) : 0;
      written += got;
      s.delivered += got;
      if (got < n) {
        // Setting current to the played count makes every later call return 0. It also drops the
        // cut sample instead of giving it back.
        s.current = Played(s);  // the data ends here
        break;
      }
    }
    // A frame without audio passes here at once, because delivered and audio are both 0.
    if (s.delivered == audio && !NextFrame(s)) break;
  }
  uint32_t partial = written % sample;
  // Once the played frames are exhausted, the cut sample is dropped instead of being kept for the
  // next call.
  if (partial != 0 && s.current < Played(s)) GiveBack(s, partial);
  return written - partial;
}

void SeekFst(FstDecodeState& s, audio::ByteSource& source, uint32_t ms) {
  if (s.table == nullptr) return;
  // Example, 16-bit at 22050 Hz and 450 ms: 19845 bytes, cut down to 19844. Four 4410-byte frames
  // are skipped, and playing starts at frame 4.
  uint32_t a = common::MulDivRound(ms, uint32_t(s.frame_size) * s.rate, 1000);
  if (s.frame_size != 0) a -= a % s.frame_size;
  s.current = 0;
  s.delivered = 0;
  s.frame_start = FirstFrameStart(s);
  while (s.current < Played(s) && a >= FstTable::Audio(s.table, s.current)) {
    a -= FstTable::Audio(s.table, s.current);
    if (!NextFrame(s)) break;
  }
  // The remainder of a is dropped, so playing resumes at the start of that frame.
  source.SeekTo(s.frame_start);
}

}  // namespace kvl::fstdec
