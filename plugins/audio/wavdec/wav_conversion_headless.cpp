// The WAV plug-in's codecs where the system has none to offer: the native
// decoders of wav_codec.h, driven by WavCodecStream as the Windows build
// drives the Audio Compression Manager.
#include <new>
#include <vector>

#include "plugins/audio/wavdec/wav_codec_format.h"
#include "plugins/audio/wavdec/wav_codec_stream.h"
#include "plugins/audio/wavdec/wav_conversion.h"
#include "plugins/audio/wavdec/wav_format_record.h"
#include "plugins/audio/wavdec/wavdec_resources.h"
#include "plugins/common/little_endian.h"

namespace kvl::wavdec {

struct CodecConversion {
  std::unique_ptr<WavCodecStream> stream;
};

// A record the codec reads the tag of but not the block layout of still
// gets a suggestion, as from the system's codec, and then fails to open:
// the two refusals give the plug-in's two messages.
std::optional<CodecPcm> SuggestCodecPcm(std::span<const uint8_t> fmt_body) {
  std::vector<uint8_t> record = MakeCodecFormatRecord(fmt_body);
  WavCodecCheck check = CheckWavCodecFormat(record);
  if (check.accepted) return CodecPcm{check.layout.sample_rate, check.layout.channels, 16};
  if (check.refusal != WavCodecRefusal::kCannotOpen || record.size() < 8) return std::nullopt;
  return CodecPcm{common::LoadLe32(record.data() + 4), common::LoadLe16(record.data() + 2), 16};
}

CodecConversion* OpenCodec(std::span<const uint8_t> fmt_body, unsigned& error) {
  WavCodecRefusal refusal = WavCodecRefusal::kNotSupported;
  std::unique_ptr<WavCodecStream> stream;
  try {
    stream = WavCodecStream::Open(fmt_body, refusal);
  } catch (const std::bad_alloc&) {
    error = IDS_NO_BUFFER_MEMORY;
    return nullptr;
  }
  if (stream == nullptr) {
    error = refusal == WavCodecRefusal::kNotSupported ? IDS_NO_CODEC : IDS_NO_ACM_STREAM;
    return nullptr;
  }
  auto* conversion = new (std::nothrow) CodecConversion{std::move(stream)};
  if (conversion == nullptr) error = IDS_NO_BUFFER_MEMORY;
  return conversion;
}

bool CloseCodec(CodecConversion* conversion) {
  delete conversion;
  return true;
}

// Each ADPCM block starts from its own header and G.711 keeps nothing, so a
// seek to a block boundary leaves nothing stale; the GSM decoder's filter
// memory (it has no reset) carries over the seek.
void ResetCodec(CodecConversion&) {}

uint32_t DecodeCodec(CodecConversion& conversion, audio::ByteSource& source, uint32_t& remaining, uint8_t* out,
                     uint32_t size) {
  return conversion.stream->Decode(source, remaining, out, size);
}

std::string FormatTagName(uint16_t) { return "Unknown"; }

}  // namespace kvl::wavdec
