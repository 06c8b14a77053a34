// No codec for compressed data in this build: Open refuses such items with
// "Compression of this WAV is not supported." and the information shows
// that no PCM format is suggested.
#include "plugins/audio/wavdec/wav_conversion.h"

namespace kvl::wavdec {

std::optional<CodecPcm> SuggestCodecPcm(const std::vector<uint8_t>&) { return std::nullopt; }

CodecStream OpenCodec(const std::vector<uint8_t>&, const CodecPcm&) { return nullptr; }

bool CloseCodec(CodecStream) { return true; }

void ResetCodec(CodecStream) {}

std::optional<uint32_t> CodecSourceSize(CodecStream, uint32_t) { return std::nullopt; }

std::string FormatTagName(uint16_t) { return "Unknown"; }

std::optional<uint32_t> ConvertBlocks(CodecStream, uint8_t*, uint32_t, uint8_t*, uint32_t) { return std::nullopt; }

}  // namespace kvl::wavdec
