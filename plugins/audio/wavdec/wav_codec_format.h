// Which compressed wave format records the native build's codecs take, as
// the Windows build's system codecs take them, and the block layout they
// read from a record.
#pragma once

#include <cstdint>
#include <span>

namespace kvl::wavdec {

inline constexpr uint16_t kWaveMsAdpcmTag = 0x2;
inline constexpr uint16_t kWaveALawTag = 0x6;
inline constexpr uint16_t kWaveMuLawTag = 0x7;
inline constexpr uint16_t kWaveImaAdpcmTag = 0x11;
inline constexpr uint16_t kWaveGsm610Tag = 0x31;

// True for the format tags above.
bool NativeCodecAvailable(uint16_t tag);

// Why a format record gets no codec: no codec reads it (the plug-in's
// "not supported"), or the codec reads the tag but not this record's
// block layout (the plug-in's "cannot open the conversion").
enum class WavCodecRefusal { kNotSupported, kCannotOpen };

// What a codec needs of the format record: its block layout.
struct WavCodecLayout {
  uint16_t tag;
  uint16_t channels;
  uint32_t sample_rate;
  uint32_t block_bytes;       // compressed bytes of one block
  uint32_t frames_per_block;  // PCM frames one block gives
};

// The layout of a wave format record (at least 18 bytes, as
// MakeCodecFormatRecord makes it), or why no codec takes it.
struct WavCodecCheck {
  WavCodecLayout layout{};
  bool accepted = false;
  WavCodecRefusal refusal = WavCodecRefusal::kNotSupported;
};
WavCodecCheck CheckWavCodecFormat(std::span<const uint8_t> format_record);

}  // namespace kvl::wavdec
