// The lump header checks, the scanning length and decoding with a seek on
// arbitrary bytes; the call size and the seek time come from the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/wadsfxdec/tests/wad_lump.h"
#include "plugins/audio/wadsfxdec/wad_sound.h"

using namespace kvl::wadsfxdec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= kWadSoundHeaderSize) {
    uint8_t head[kWadSoundHeaderSize];
    std::memcpy(head, data, sizeof head);
    // The scanning length check also runs on every header-sized prefix, with an offset, limit and
    // rate-check flag drawn from the input size.
    WadSoundLengthAt(head, uint32_t(size % 64), uint32_t(size), (size & 1) != 0);
  }
  kvl::audio::MemoryByteSource source({data, size});
  std::optional<WadSoundHeader> header = ReadWadSound(source);
  if (!header) return 0;
  WadSoundTimeMs(*header);
  WadSoundState state{};
  StartWadSoundDecode(state, *header);
  // A call size of 1 to 200 bytes, taken from the last input byte.
  std::vector<uint8_t> out(1 + data[size - 1] % 200);
  for (unsigned call = 0; call < 100000; ++call) {
    // On the third call, moves to the position for a time of 0 to 765 ms, taken from the middle
    // byte, to exercise decoding after a seek.
    if (call == 2) source.SeekTo(WadSoundSeekPosition(state.sample_rate, data[size / 2] * 3u, source.Size()));
    // The call count caps the loop even if decoding never returns 0.
    if (DecodeWadSound(state, source, out.data(), uint32_t(out.size())) == 0) break;
  }
  return 0;
}

extern "C" size_t LLVMFuzzerCustomSeedCount() { return 1; }

extern "C" size_t LLVMFuzzerCustomSeed(size_t, uint8_t* out, size_t capacity) {
  // One seed: a valid 11025 Hz lump of 500 samples, cut to the capacity offered.
  std::vector<uint8_t> bytes = kvl::test::WadLump(11025, 500);
  size_t n = bytes.size() < capacity ? bytes.size() : capacity;
  std::memcpy(out, bytes.data(), n);
  return n;
}
