// The native codecs on arbitrary bytes taken as a RIFF WAVE item: the
// format checks, opening, and decoding to the end in calls of a size the
// input picks, each call within its buffer and in whole frames.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/wavdec/wav_codec_stream.h"
#include "plugins/audio/wavdec/wav_header.h"
#include "tools/testgen/compressed_wave.h"
#include "tools/testgen/le_bytes.h"
#include "tools/testgen/riff_builder.h"

namespace {

// Trapping makes the fuzzer record a failed check even in builds without assertions.
void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// i × 517 wraps within int16, so 600 frames sweep the whole sample range several times.
std::vector<int16_t> Ramp(size_t frames) {
  std::vector<int16_t> samples(frames);
  for (size_t i = 0; i < frames; ++i) samples[i] = int16_t(i * 517);
  return samples;
}

// A GSM item of two blocks of arbitrary bytes.
std::vector<uint8_t> GsmSeed() {
  // The fmt body: tag 0x31, 1 channel, 8000 Hz and 1625 bytes per second.
  std::vector<uint8_t> format;
  for (uint16_t w : {0x31, 1}) kvl::testgen::AppendLe16(format, w);
  kvl::testgen::AppendLe32(format, 8000);
  kvl::testgen::AppendLe32(format, 1625);
  // Block align 65, bits 0, then an extra size of 2 holding 320 samples per block.
  for (uint16_t w : {65, 0, 2, 320}) kvl::testgen::AppendLe16(format, w);
  // 130 bytes make two 65-byte blocks.
  std::vector<uint8_t> data(130);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 37);
  return kvl::testgen::RiffBuilder().Chunk("fmt ", format).Chunk("data", data).Finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first byte picks a call size from 1 to 1 + 255 × 257 = 65536, so calls smaller than one
  // block are tried as well.
  uint32_t call_size = 1 + data[0] * 257u;
  kvl::audio::MemoryByteSource source({data + 1, size - 1});
  auto header = kvl::wavdec::ReadWavHeader(source, kvl::wavdec::FmtBody::kWhole);
  if (!header) return 0;
  kvl::wavdec::WavCodecRefusal refusal{};
  auto stream = kvl::wavdec::WavCodecStream::Open(header->fmt_body, refusal);
  auto chunk = kvl::wavdec::FindWavChunk(source, "data");
  if (!stream || !chunk) return 0;
  uint32_t frame = 2u * stream->Output().channels;
  uint32_t remaining = chunk->size;
  std::vector<uint8_t> out(call_size);
  // The cap ends the run if Decode keeps returning data without reaching the end.
  for (int calls = 0; calls < 100000 && !source.AtEnd(); ++calls) {
    uint32_t got = stream->Decode(source, remaining, out.data(), call_size);
    // Output is 16-bit, so a frame is 2 bytes per channel.
    Check(got <= call_size && got % frame == 0);
    if (got == 0) break;
  }
  return 0;
}

extern "C" size_t LLVMFuzzerCustomSeedCount() { return 5; }

extern "C" size_t LLVMFuzzerCustomSeed(size_t index, uint8_t* out, size_t capacity) {
  namespace tg = kvl::testgen;
  std::vector<int16_t> ramp = Ramp(600);
  std::vector<uint8_t> file;
  switch (index) {
    case 0: file = tg::MakeImaAdpcmWave(ramp, 2, 22050, 256); break;
    case 1: file = tg::MakeMsAdpcmWave(ramp, 1, 22050, 128); break;
    case 2: file = tg::MakeG711Wave(ramp, 2, 8000, true); break;
    case 3: file = tg::MakeG711Wave(ramp, 1, 8000, false); break;
    default: file = GsmSeed(); break;
  }
  // This byte becomes data[0]: seeds 0 to 4 give call sizes 1, 12851, 25701, 38551 and 51401.
  file.insert(file.begin(), uint8_t(index * 50));  // the call size
  // A seed longer than the fuzzer's buffer is cut to fit.
  size_t n = file.size() < capacity ? file.size() : capacity;
  std::memcpy(out, file.data(), n);
  return n;
}
