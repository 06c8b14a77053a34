// The RIFF WAVE header reader and the lookups that follow it, on arbitrary
// bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/wavdec/wav_format_record.h"
#include "plugins/audio/wavdec/wav_header.h"
#include "plugins/audio/wavdec/wav_timing.h"
#include "tools/testgen/pcm_wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvl::audio::MemoryByteSource source({data, size});
  kvl::wavdec::WavRiffItemLength(data, uint32_t(size));
  kvl::wavdec::WavTimeMs(source);
  if (auto h = kvl::wavdec::ReadWavHeader(source, kvl::wavdec::FmtBody::kWhole)) {
    kvl::wavdec::MakeCodecFormatRecord(h->fmt_body);
    kvl::wavdec::ReadWavFactFrames(source);
    if (auto chunk = kvl::wavdec::FindWavChunk(source, "data")) {
      const auto& f = h->format;
      kvl::wavdec::WavPcmReadAmount(65536, chunk->size, f.block_align);
      kvl::wavdec::WavSeekPcm(12345, f.sample_rate, f.block_align, chunk->size);
      kvl::wavdec::WavSeekCompressed(12345, f.sample_rate, f.avg_bytes_per_second, f.block_align, chunk->size);
    }
  }
  return 0;
}

extern "C" size_t LLVMFuzzerCustomSeedCount() { return 2; }

extern "C" size_t LLVMFuzzerCustomSeed(size_t index, uint8_t* out, size_t capacity) {
  kvl::testgen::PcmWaveSpec wanted{uint16_t(1 + index), uint16_t(8 + 8 * index), 22050, {}, {}, {}};
  if (index == 1) wanted.before_fmt.push_back(kvl::testgen::FillerChunk("LIST", 5));
  auto bytes = kvl::testgen::MakePcmWave(wanted, std::vector<uint8_t>(64, 0x80));
  size_t n = bytes.size() < capacity ? bytes.size() : capacity;
  std::memcpy(out, bytes.data(), n);
  return n;
}
