// The RIFF WAVE header reader, the lookups that follow it and the decoding
// of the samples the plug-in converts itself, on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/wavdec/wav_format_record.h"
#include "plugins/audio/wavdec/wav_header.h"
#include "plugins/audio/wavdec/wav_sample_conversion.h"
#include "plugins/audio/wavdec/wav_timing.h"
#include "tools/testgen/pcm_wave.h"
#include "tools/testgen/riff_builder.h"

namespace {

using kvl::wavdec::WavSampleCoding;

// Every coding over the raw input, as if it were sample data.
void ConvertAsSamples(const uint8_t* data, size_t size) {
  // The raw input is read under each of the four codings in turn.
  for (WavSampleCoding coding : {WavSampleCoding::kInt24, WavSampleCoding::kInt32, WavSampleCoding::kFloat32,
                                 WavSampleCoding::kFloat64}) {
    // The count rounds down, so trailing bytes that fill no whole sample are ignored.
    size_t count = size / kvl::wavdec::WavSampleBytes(coding);
    // Two output bytes are reserved for each input sample.
    std::vector<uint8_t> out(2 * count);
    kvl::wavdec::ConvertWavSamples(coding, data, count, out.data());
  }
}

// Decodes the data chunk as Open and Decode do, in small uneven buffers.
void DecodeConverted(kvl::audio::MemoryByteSource& source, const kvl::wavdec::WavHeader& header,
                     const kvl::wavdec::WavChunk& chunk) {
  // Only the converted path is decoded here; other paths return at once.
  kvl::wavdec::WavSamples samples = kvl::wavdec::WavSamplesOf(header);
  if (samples.path != kvl::wavdec::WavDataPath::kConverted) return;
  // The scratch buffer is 5 bytes larger than a frame; out is 1001 bytes, an odd size, so calls
  // end in uneven places.
  std::vector<uint8_t> scratch(samples.frame_bytes + 5), out(1001);
  uint32_t remaining = chunk.size;
  if (!source.SeekTo(chunk.body_start)) return;
  // The loop runs until a call returns 0, with remaining counting down across calls.
  while (kvl::wavdec::DecodeConvertedWav({samples.coding, header.format.channels}, source, remaining, scratch,
                                         out.data(), uint32_t(out.size())) != 0) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // This runs on the raw bytes regardless of whether any header is accepted.
  ConvertAsSamples(data, size);
  kvl::audio::MemoryByteSource source({data, size});
  // Results are discarded; only a crash or a sanitizer report matters.
  kvl::wavdec::WavRiffItemLength(data, uint32_t(size));
  // Runs before the header is read, on a fresh source.
  kvl::wavdec::WavTimeMs(source);
  if (auto h = kvl::wavdec::ReadWavHeader(source, kvl::wavdec::FmtBody::kWhole)) {
    kvl::wavdec::MakeCodecFormatRecord(h->fmt_body);
    kvl::wavdec::ReadWavFactFrames(source);
    if (auto chunk = kvl::wavdec::FindWavChunk(source, "data")) {
      const auto& f = h->format;
      // Fixed requests (a 64 KB buffer, 12345 ms) are fed with the header's fields, which may be
      // zero or huge.
      kvl::wavdec::WavPcmReadAmount(65536, chunk->size, f.block_align);
      kvl::wavdec::WavSeekPcm(12345, f.sample_rate, f.block_align, chunk->size);
      kvl::wavdec::WavSeekCompressed(12345, f.sample_rate, f.avg_bytes_per_second, f.block_align, chunk->size);
      DecodeConverted(source, *h, *chunk);
    }
  }
  return 0;
}

// Four seeds, built by Seed below.
extern "C" size_t LLVMFuzzerCustomSeedCount() { return 4; }

namespace {

// 8- and 16-bit PCM, 24-bit extensible PCM and 32-bit float.
std::vector<uint8_t> Seed(size_t index) {
  // Seed 2 is 24-bit extensible stereo; seed 3 is tag 3, mono 32-bit float, with block align 4 and
  // 88200 bytes per second.
  if (index >= 2) {
    auto fmt = index == 2 ? kvl::testgen::ExtensibleFormatBody(1, 2, 22050, 24, 20)
                          : kvl::testgen::WaveFormatBody(3, 1, 22050, 88200, 4, 32);
    // 60 data bytes divide into whole frames of 6 and of 4 bytes.
    return kvl::testgen::RiffBuilder().Chunk("fmt ", fmt).Chunk("data", std::vector<uint8_t>(60, 0x81)).Finish();
  }
  // Seed 0 is 8-bit mono and seed 1 is 16-bit stereo, both at 22050 Hz.
  kvl::testgen::PcmWaveSpec wanted{uint16_t(1 + index), uint16_t(8 + 8 * index), 22050, {}, {}, {}};
  // A LIST chunk before "fmt " makes the reader skip a chunk first.
  if (index == 1) wanted.before_fmt.push_back(kvl::testgen::FillerChunk("LIST", 5));
  return kvl::testgen::MakePcmWave(wanted, std::vector<uint8_t>(64, 0x80));
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomSeed(size_t index, uint8_t* out, size_t capacity) {
  auto bytes = Seed(index);
  // A seed longer than the capacity is truncated.
  size_t n = bytes.size() < capacity ? bytes.size() : capacity;
  std::memcpy(out, bytes.data(), n);
  return n;
}
