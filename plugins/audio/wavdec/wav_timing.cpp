/*
 * Turns RIFF WAVE headers into playing times, item lengths, read sizes and seek positions.
 * WavTimeMs reads the whole header first. For PCM and converted samples it times the whole frames
 * of the "data" chunk. Otherwise it falls back to the stream size for plain PCM, or to the "fact"
 * frame count for the rest. The seek helpers map a time to a byte offset in the data body, rounded
 * down to a block start, and report the bytes left from there.
 */
#include "plugins/audio/wavdec/wav_timing.h"

#include "plugins/audio/wavdec/wav_sample_format.h"
#include "plugins/common/little_endian.h"
#include "plugins/common/mul_div.h"

namespace kvl::wavdec {
namespace {

// Bytes taken to precede the data body when no "data" chunk is found.
inline constexpr uint32_t kPcmHeaderBytes = 36;

WavSeekTarget AlignedTarget(uint32_t offset, uint32_t block_align, uint32_t data_size) {
  // The offset is rounded down to a block start, for example 1003 with align 4 becomes 1000. An
  // offset past data_size leaves 0 remaining instead of a wrapped count.
  if (block_align != 0) offset -= offset % block_align;
  return {offset, offset > data_size ? 0 : data_size - offset};
}

// The data body's bytes that the item holds: a body cut short by the end of
// the item (or a size the writer never filled in) plays only what is there.
uint32_t DataBytesPresent(const WavChunk& data, uint32_t item_size) {
  uint32_t present = item_size - data.body_start;
  // The smaller of the stated size and the bytes after body_start wins.
  return data.size < present ? data.size : present;
}

}  // namespace

uint32_t WavDataTimeMs(uint32_t data_bytes, uint32_t frame_bytes, uint32_t sample_rate) {
  if (frame_bytes == 0) return common::kUnknown;
  // Only whole frames count. For example, 1003 bytes in 4-byte frames give 250 frames, and 1000 ×
  // 250 / 22050 rounds to 11 ms.
  return common::MulDivRound(1000, data_bytes / frame_bytes, sample_rate);
}

uint32_t WavPcmTimeMs(uint32_t stream_size, const WavFormat& format) {
  // A stream shorter than the 36 bytes holds no data: 0, not a wrapped size.
  uint32_t data = stream_size > kPcmHeaderBytes ? stream_size - kPcmHeaderBytes : 0;
  // The divisor is widened to 64 bits, so a large rate times block align cannot wrap.
  return common::MulDivRound(1000, data, uint64_t(format.sample_rate) * format.block_align);
}

uint32_t WavFactTimeMs(uint32_t fact_frames, uint32_t sample_rate) {
  // The unknown marker is passed through rather than treated as a frame count.
  if (fact_frames == common::kUnknown) return common::kUnknown;
  return common::MulDivRound(1000, fact_frames, sample_rate);
}

uint32_t WavTimeMs(audio::ByteSource& source) {
  std::optional<WavHeader> header = ReadWavHeader(source, FmtBody::kWhole);
  if (!header) return common::kUnknown;
  const WavFormat& f = header->format;
  WavSamples samples = WavSamplesOf(*header);
  // Codec data skips the "data" chunk. Other data without a "data" chunk falls to the lines below.
  if (samples.path != WavDataPath::kCodec) {
    std::optional<WavChunk> data = FindWavChunk(source, "data");
    if (data) return WavDataTimeMs(DataBytesPresent(*data, source.Size()), samples.frame_bytes, f.sample_rate);
  }
  // This tests the raw format tag, not the sample path. So extensible or converted data without a
  // "data" chunk is timed by "fact".
  if (f.format_tag == kWavePcmTag) return WavPcmTimeMs(source.Size(), f);
  return WavFactTimeMs(ReadWavFactFrames(source), f.sample_rate);
}

std::optional<uint32_t> WavRiffItemLength(const uint8_t* first_bytes, uint32_t count) {
  if (count < kRiffHeaderSize) return std::nullopt;
  // The RIFF size at byte 4 excludes the 8 bytes of the "RIFF" id and size field. The sum is taken
  // in 64 bits, so a stated size of 0xFFFFFFFF is rejected rather than wrapped.
  uint64_t length = uint64_t(common::LoadLe32(first_bytes + 4)) + 8;
  if (length > UINT32_MAX) return std::nullopt;
  return uint32_t(length);
}

uint32_t WavPcmReadAmount(uint32_t size, uint32_t remaining, uint32_t block_align) {
  uint32_t n = size < remaining ? size : remaining;
  // For example, size 1001 with 5000 remaining and align 4 gives 1000. Align 0 gives 0.
  return block_align == 0 ? 0 : n - n % block_align;
}

WavSeekTarget WavSeekPcm(uint32_t ms, uint32_t sample_rate, uint32_t block_align, uint32_t data_size) {
  uint64_t byte_rate = uint64_t(sample_rate) * block_align;
  // A byte rate that does not fit 32 bits yields the unknown offset. AlignedTarget then clamps it
  // to no remaining data when it lies beyond data_size.
  uint32_t offset = byte_rate > UINT32_MAX ? common::kUnknown : common::MulDivRound(ms, uint32_t(byte_rate), 1000);
  return AlignedTarget(offset, block_align, data_size);
}

WavSeekTarget WavSeekCompressed(uint32_t ms, uint32_t output_sample_rate, uint32_t fact_frames,
                                uint16_t block_align, uint32_t data_size) {
  // For example, 500 ms at 22050 Hz is 11025 frames. With 22050 "fact" frames and 10000 data
  // bytes, that is offset 5000.
  uint32_t frames = common::MulDivRound(ms, output_sample_rate, 1000);
  uint32_t offset = common::MulDivRound(data_size, frames, fact_frames);
  return AlignedTarget(offset, block_align, data_size);
}

}  // namespace kvl::wavdec
