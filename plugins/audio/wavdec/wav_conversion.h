// The conversion of compressed WAV data (every format tag but PCM and the
// samples the plug-in widens itself) to PCM: on Windows the Audio
// Compression Manager with whatever codec the system has
// (wav_acm_windows.cpp); elsewhere the codecs this build carries
// (wav_conversion_headless.cpp: WavCodecStream, which delivers the same
// bytes from the same calls).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "plugins/audio/frame/byte_source.h"

namespace kvl::wavdec {

struct CodecPcm {
  uint32_t sample_rate;
  uint16_t channels;
  uint16_t bits;
};

// One item's open conversion with its buffer of source bytes.
struct CodecConversion;

// The PCM format the codec delivers for the "fmt " body `fmt_body` (as
// ReadWavHeader keeps it whole); nothing when no codec takes the format.
std::optional<CodecPcm> SuggestCodecPcm(std::span<const uint8_t> fmt_body);
// The conversion to the PCM SuggestCodecPcm gives; null when it cannot be
// opened, with the plug-in's message (wavdec_resources.h) in `error`.
CodecConversion* OpenCodec(std::span<const uint8_t> fmt_body, unsigned& error);
// Closes the conversion and frees it; false (keeping it) when the codec
// fails to close.
bool CloseCodec(CodecConversion* conversion);
// Forgets what the codec kept from earlier data (after a seek).
void ResetCodec(CodecConversion& conversion);
// Fills at most `size` bytes at `out` with whole frames of PCM from the
// source's position, reading at most `remaining` data bytes (reduced by
// what is read). Returns the bytes written; 0 at the end of the data or
// when the codec fails.
uint32_t DecodeCodec(CodecConversion& conversion, audio::ByteSource& source, uint32_t& remaining, uint8_t* out,
                     uint32_t size);

// The name of the format tag; "Unknown" when there is none.
std::string FormatTagName(uint16_t tag);

}  // namespace kvl::wavdec
