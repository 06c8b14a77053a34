// The compressed wave formats the native build decodes itself, where the
// Windows build hands them to the system's audio codecs: IMA ADPCM,
// Microsoft ADPCM, G.711 A-law and mu-law, and GSM 06.10. Each accepts the
// format records the Windows codecs accept and can read without running past
// a block (wav_codec_format.h), delivers the same 16-bit PCM and decodes
// whole blocks only, as they do; a trailing partial block gives nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "plugins/audio/wavdec/wav_codec_format.h"

namespace kvl::wavdec {

struct WavPcmFormat {
  uint32_t sample_rate;
  uint16_t channels;
  uint16_t bits;
};

class GsmWav49Decoder;

// One stream's codec: blocks of BlockBytes() compressed bytes, each giving
// BlockPcmBytes() bytes of 16-bit PCM. G.711 counts one byte as a block.
class WavCodec {
 public:
  explicit WavCodec(const WavCodecLayout& layout);
  ~WavCodec();
  WavCodec(const WavCodec&) = delete;
  WavCodec& operator=(const WavCodec&) = delete;

  // False when the codec could not make its state (GSM's).
  bool Ready() const;

  WavPcmFormat Output() const { return {layout_.sample_rate, layout_.channels, 16}; }
  uint32_t BlockBytes() const { return layout_.block_bytes; }
  uint32_t BlockPcmBytes() const { return block_pcm_bytes_; }

  // Decodes one block of BlockBytes() bytes into BlockPcmBytes() bytes at
  // `out`; false, writing nothing, for a block the codec cannot read (a
  // Microsoft ADPCM predictor index beyond the seven pairs).
  bool DecodeBlock(const uint8_t* in, uint8_t* out);

  // Source bytes that fill at most `room` bytes of PCM: whole blocks.
  uint32_t SourceBytesFor(uint32_t room) const { return room / block_pcm_bytes_ * layout_.block_bytes; }

  // Decodes the whole blocks of `count` bytes that fit `room` bytes of PCM;
  // unreadable blocks are skipped. Returns the PCM bytes written.
  uint32_t DecodeBlocks(const uint8_t* in, uint32_t count, uint8_t* out, uint32_t room);

 private:
  WavCodecLayout layout_;
  uint32_t block_pcm_bytes_;
  std::unique_ptr<GsmWav49Decoder> gsm_;
};

// The codec for a format record, or why there is none.
struct WavCodecOpening {
  std::unique_ptr<WavCodec> codec;  // null when refused
  WavCodecRefusal refusal = WavCodecRefusal::kNotSupported;
};
WavCodecOpening OpenWavCodec(std::span<const uint8_t> format_record);

}  // namespace kvl::wavdec
