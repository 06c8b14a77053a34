// The WAV plug-in's codecs on Windows: the Audio Compression Manager.
#include "plugins/audio/wavdec/wav_conversion.h"

#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

namespace kvl::wavdec {

namespace {

struct Conversion {
  bool ok;
  uint32_t used;     // source bytes used
  uint32_t written;  // destination bytes written
};

Conversion Convert(HACMSTREAM stream, uint8_t* source, uint32_t count, uint8_t* out, uint32_t room, DWORD flags) {
  ACMSTREAMHEADER header{};
  header.cbStruct = sizeof header;
  header.pbSrc = source;
  header.cbSrcLength = count;
  header.pbDst = out;
  header.cbDstLength = room;
  if (acmStreamPrepareHeader(stream, &header, 0) != 0) return {false, 0, 0};
  bool ok = acmStreamConvert(stream, &header, flags) == 0;
  Conversion result{ok, ok ? header.cbSrcLengthUsed : 0, ok ? header.cbDstLengthUsed : 0};
  acmStreamUnprepareHeader(stream, &header, 0);
  return result;
}

WAVEFORMATEX* AsFormat(const std::vector<uint8_t>& record) {
  return reinterpret_cast<WAVEFORMATEX*>(const_cast<uint8_t*>(record.data()));
}

HACMSTREAM AsAcm(CodecStream stream) { return static_cast<HACMSTREAM>(stream); }

std::optional<WAVEFORMATEX> SuggestPcmFormat(const std::vector<uint8_t>& record) {
  WAVEFORMATEX pcm{};
  pcm.wFormatTag = WAVE_FORMAT_PCM;
  if (acmFormatSuggest(nullptr, AsFormat(record), &pcm, sizeof pcm, ACM_FORMATSUGGESTF_WFORMATTAG) != 0) {
    return std::nullopt;
  }
  return pcm;
}

}  // namespace

std::optional<CodecPcm> SuggestCodecPcm(const std::vector<uint8_t>& record) {
  std::optional<WAVEFORMATEX> pcm = SuggestPcmFormat(record);
  if (!pcm) return std::nullopt;
  return CodecPcm{pcm->nSamplesPerSec, pcm->nChannels, pcm->wBitsPerSample};
}

// Opened on the codec's own suggestion, which is what `pcm` was made from.
CodecStream OpenCodec(const std::vector<uint8_t>& record, const CodecPcm&) {
  std::optional<WAVEFORMATEX> out = SuggestPcmFormat(record);
  HACMSTREAM stream = nullptr;
  if (!out || acmStreamOpen(&stream, nullptr, AsFormat(record), &*out, nullptr, 0, 0, 0) != 0) return nullptr;
  return stream;
}

bool CloseCodec(CodecStream stream) { return acmStreamClose(AsAcm(stream), 0) == 0; }

void ResetCodec(CodecStream stream) { acmStreamReset(AsAcm(stream), 0); }

std::optional<uint32_t> CodecSourceSize(CodecStream stream, uint32_t room) {
  DWORD needed = 0;
  if (acmStreamSize(AsAcm(stream), room, &needed, ACM_STREAMSIZEF_DESTINATION) != 0) return std::nullopt;
  return needed;
}

std::string FormatTagName(uint16_t tag) {
  ACMFORMATTAGDETAILSA details{};
  details.cbStruct = sizeof details;
  details.dwFormatTag = tag;
  if (acmFormatTagDetailsA(nullptr, &details, ACM_FORMATTAGDETAILSF_FORMATTAG) != 0) return "Unknown";
  return details.szFormatTag;
}

std::optional<uint32_t> ConvertBlocks(CodecStream codec, uint8_t* source, uint32_t count, uint8_t* out,
                                      uint32_t room) {
  HACMSTREAM stream = AsAcm(codec);
  Conversion whole = Convert(stream, source, count, out, room, ACM_STREAMCONVERTF_BLOCKALIGN);
  if (!whole.ok) return std::nullopt;
  if (whole.used < count && whole.written < room) {
    Conversion rest = Convert(stream, source + whole.used, count - whole.used, out + whole.written,
                              room - whole.written, 0);
    if (rest.ok) whole.written += rest.written;
  }
  return whole.written;
}

}  // namespace kvl::wavdec
