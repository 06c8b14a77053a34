/*
 * Open turns the "fmt " body into a padded format record, opens a codec on it and sizes the source
 * buffer from the record's block align; Decode then alternates reads into that buffer with codec
 * calls until the room, the data or the source gives out.
 */
#include "plugins/audio/wavdec/wav_codec_stream.h"

#include <algorithm>

#include "plugins/audio/wavdec/wav_format_record.h"
#include "plugins/common/little_endian.h"

namespace kvl::wavdec {

std::unique_ptr<WavCodecStream> WavCodecStream::Open(std::span<const uint8_t> fmt_body, WavCodecRefusal& refusal) {
  std::vector<uint8_t> record = MakeCodecFormatRecord(fmt_body);
  WavCodecOpening opening = OpenWavCodec(record);
  if (!opening.codec) {
    refusal = opening.refusal;
    return nullptr;
  }
  // Offset 12 of the record is the block-align field; the record is at least 18 bytes, so this
  // read stays inside it.
  uint16_t block_align = common::LoadLe16(record.data() + 12);
  return std::unique_ptr<WavCodecStream>(
      new WavCodecStream(std::move(opening.codec), WavConversionBufferSize(block_align)));
}

WavCodecStream::WavCodecStream(std::unique_ptr<WavCodec> codec, uint32_t buffer_size)
    : codec_(std::move(codec)), buffer_(buffer_size) {}

uint32_t WavCodecStream::Decode(audio::ByteSource& source, uint32_t& remaining, uint8_t* out, uint32_t size) {
  const uint32_t frame_bytes = uint32_t(codec_->Output().channels) * 2;
  // Room is cut to whole output frames: 4097 bytes for stereo 16-bit gives 4096.
  uint32_t wanted = size - size % frame_bytes;
  uint32_t produced = 0;
  while (wanted != 0) {
    // Each read is bounded by the buffer, the data left and what SourceBytesFor gives for the room
    // left.
    uint32_t n = std::min({uint32_t(buffer_.size()), remaining, codec_->SourceBytesFor(wanted)});
    if (n == 0) break;
    uint32_t got = source.Read(buffer_.data(), n);
    if (got == 0) break;
    remaining -= got;
    uint32_t written = codec_->DecodeBlocks(buffer_.data(), got, out + produced, wanted);
    produced += written;
    wanted -= written;
  }
  return produced - produced % frame_bytes;
}

}  // namespace kvl::wavdec
