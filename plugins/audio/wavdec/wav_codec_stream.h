// The compressed data of one item decoded through a WavCodec the way the
// Windows build's Decode drives the system's codec, so that both deliver the
// same bytes from the same calls: the native build's stand-in for the ACM
// conversion stream and its source buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "plugins/audio/frame/byte_source.h"
#include "plugins/audio/wavdec/wav_codec.h"

namespace kvl::wavdec {

class WavCodecStream {
 public:
  // The codec for the item's "fmt " body (as ReadWavHeader keeps it whole),
  // or null with the reason in `refusal`.
  static std::unique_ptr<WavCodecStream> Open(std::span<const uint8_t> fmt_body, WavCodecRefusal& refusal);

  WavPcmFormat Output() const { return codec_->Output(); }

  // Fills at most `size` bytes at `out` (whole frames) from the source's
  // position: reads what the codec needs for the room left, at most a
  // buffer of whole blocks up to 64000 bytes (WavConversionBufferSize) and
  // the `remaining` data bytes (reduced by what is read), and decodes its
  // whole blocks; stops when the room holds no block, the data or the
  // source ends. A partial block at the end of the data gives nothing.
  // Returns the bytes written.
  uint32_t Decode(audio::ByteSource& source, uint32_t& remaining, uint8_t* out, uint32_t size);

 private:
  WavCodecStream(std::unique_ptr<WavCodec> codec, uint32_t buffer_size);

  std::unique_ptr<WavCodec> codec_;
  std::vector<uint8_t> buffer_;
};

}  // namespace kvl::wavdec
