// The movie's set-up reader, the end and time walks and the soundtrack
// decoder on arbitrary bytes, with buffer sizes from the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/mvedec/mve_decoder.h"
#include "tools/testgen/mve_file.h"
#include "tools/testgen/test_signal.h"

using namespace kvl::mvedec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvl::audio::MemoryByteSource source({data, size});
  // Walks from offset 0 to find the movie's end. The result is dropped, so only the walk itself is
  // exercised.
  FindMveEnd(source, 0, nullptr);
  auto track = ReadMveSoundtrack(source);
  if (!track) return 0;
  WalkMveTime(source, *track, nullptr);
  std::vector<uint8_t> buffer(kMveDataBufferSize);
  MveDecodeState state{};
  StartMveDecode(state, *track, buffer.data());
  // Even calls ask for 1 + last byte × 131, from 1 to 33406 bytes, and odd calls for 1 to 16, so
  // the decoder meets both large and tiny buffers.
  uint32_t sizes[2] = {1u + data[size - 1] * 131u, 1u + data[size - 2] % 16};
  std::vector<uint8_t> out(sizes[0] > sizes[1] ? sizes[0] : sizes[1]);
  for (unsigned call = 0; call < 100000; ++call) {
    uint32_t n = DecodeMve(state, source, out.data(), sizes[call & 1]);
    // Only an even call returning 0 ends the loop. The 100000-call limit bounds it otherwise.
    if (n == 0 && (call & 1) == 0) break;
  }
  return 0;
}

extern "C" size_t LLVMFuzzerCustomSeedCount() { return 2; }

// Seed 0 is a mono movie with stored samples and seed 1 a stereo one with coded samples, each 200
// frames in 50-frame chunks. The copy is cut to capacity.
extern "C" size_t LLVMFuzzerCustomSeed(size_t index, uint8_t* out, size_t capacity) {
  kvl::testgen::MveMovieSpec wanted;
  wanted.channels = uint16_t(1 + index);
  wanted.compressed = index == 1;
  wanted.frames_per_chunk = 50;
  auto bytes = kvl::testgen::MakeMveMovie(wanted, kvl::testgen::MakeTestSignal(200, wanted.channels, 22050));
  size_t n = bytes.size() < capacity ? bytes.size() : capacity;
  std::memcpy(out, bytes.data(), n);
  return n;
}
