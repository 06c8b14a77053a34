/*
 * Builds the native decoder for one compressed wave format and decodes its blocks into 16-bit PCM.
 * OpenWavCodec first has CheckWavCodecFormat vet the record and derive its layout, then builds a
 * WavCodec from that layout and refuses it as kCannotOpen when it is not Ready. A WavCodec works
 * out its PCM bytes per block once, when it is constructed. DecodeBlocks then converts as many
 * whole blocks as both the input and the room allow, either in one G.711 call or block by block
 * through DecodeBlock.
 */
#include "plugins/audio/wavdec/wav_codec.h"

#include <algorithm>

#include "plugins/audio/frame/byte_codes.h"
#include "plugins/audio/frame/ima_adpcm.h"
#include "plugins/audio/frame/ms_adpcm.h"
#include "plugins/audio/wavdec/gsm_wav49.h"

namespace kvl::wavdec {

WavCodec::WavCodec(const WavCodecLayout& layout)
    : layout_(layout), block_pcm_bytes_(layout.frames_per_block * layout.channels * 2) {
  if (layout.tag == kWaveGsm610Tag) gsm_ = std::make_unique<GsmWav49Decoder>();
}

WavCodec::~WavCodec() = default;

// Only GSM can fail to be ready; it needs its decoder object to exist and to report itself ready.
bool WavCodec::Ready() const { return layout_.tag != kWaveGsm610Tag || (gsm_ != nullptr && gsm_->Ready()); }

bool WavCodec::DecodeBlock(const uint8_t* in, uint8_t* out) {
  switch (layout_.tag) {
    case kWaveImaAdpcmTag:
      audio::DecodeImaWavBlock(in, layout_.channels, layout_.frames_per_block, out);
      return true;
    case kWaveMsAdpcmTag:
      return audio::DecodeMsAdpcmBlock(in, layout_.channels, layout_.frames_per_block, out);
    case kWaveALawTag:
      // One source byte is one sample here, decoded into two PCM bytes.
      audio::DecodeALaw(in, 1, out);
      return true;
    case kWaveMuLawTag:
      audio::DecodeMuLaw(in, 1, out);
      return true;
    case kWaveGsm610Tag:
      // gsm_ is only made for the GSM tag, and OpenWavCodec hands out no codec whose Ready is
      // false.
      gsm_->DecodeBlock(in, out);
      return true;
    default:
      return false;
  }
}

uint32_t WavCodec::DecodeBlocks(const uint8_t* in, uint32_t count, uint8_t* out, uint32_t room) {
  // Both the input and the room limit the count: 1000 source bytes in 256-byte blocks of 1010 PCM
  // bytes, with 4096 bytes of room, give min(3, 4) = 3 blocks.
  uint32_t blocks = std::min(count / layout_.block_bytes, room / block_pcm_bytes_);
  // G.711 bytes are samples: one call for the lot.
  if (layout_.tag == kWaveALawTag) {
    audio::DecodeALaw(in, blocks, out);
    return blocks * 2;
  }
  if (layout_.tag == kWaveMuLawTag) {
    audio::DecodeMuLaw(in, blocks, out);
    return blocks * 2;
  }
  uint32_t written = 0;
  for (uint32_t i = 0; i < blocks; ++i) {
    // A block that fails leaves written where it was, so the next block's PCM takes its place and
    // the output stays packed.
    if (DecodeBlock(in + i * layout_.block_bytes, out + written)) written += block_pcm_bytes_;
  }
  return written;
}

WavCodecOpening OpenWavCodec(std::span<const uint8_t> format_record) {
  WavCodecCheck check = CheckWavCodecFormat(format_record);
  if (!check.accepted) return {nullptr, check.refusal};
  auto codec = std::make_unique<WavCodec>(check.layout);
  // Construction worked, but a codec whose state is missing is refused as not openable.
  if (!codec->Ready()) return {nullptr, WavCodecRefusal::kCannotOpen};
  return {std::move(codec), {}};
}

}  // namespace kvl::wavdec
