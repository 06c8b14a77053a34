// The conversion the WAV plug-in sends compressed data through: on Windows
// the Audio Compression Manager with whatever codec the system has
// (wav_acm_windows.cpp); elsewhere the codecs this build carries
// (wav_conversion_headless.cpp: none yet, so compressed items are refused).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvl::wavdec {

struct CodecPcm {
  uint32_t sample_rate;
  uint16_t channels;
  uint16_t bits;
};

// An open conversion from one compressed format to PCM.
using CodecStream = void*;

// The codec's PCM format for the format record `record` (a whole
// WAVEFORMATEX with its extra bytes); nothing when no codec can produce PCM
// from it.
std::optional<CodecPcm> SuggestCodecPcm(const std::vector<uint8_t>& record);
// Null when the conversion cannot be opened.
CodecStream OpenCodec(const std::vector<uint8_t>& record, const CodecPcm& pcm);
// False when the codec fails to close.
bool CloseCodec(CodecStream stream);
// Forgets what the codec kept from earlier data (after a seek).
void ResetCodec(CodecStream stream);
// The source bytes that make at most `room` destination bytes; nothing
// when the codec cannot say.
std::optional<uint32_t> CodecSourceSize(CodecStream stream, uint32_t room);

// The name of the format tag; "Unknown" when there is none.
std::string FormatTagName(uint16_t tag);

// Converts `count` source bytes into at most `room` bytes at `out`: whole
// blocks first, then a trailing partial block on its own, so that a codec
// never sees the same bytes twice. The destination bytes written, or
// nothing when the conversion failed before producing anything.
std::optional<uint32_t> ConvertBlocks(CodecStream stream, uint8_t* source, uint32_t count, uint8_t* out,
                                      uint32_t room);

}  // namespace kvl::wavdec
