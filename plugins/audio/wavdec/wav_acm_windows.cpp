#include "plugins/audio/wavdec/wav_acm.h"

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

}  // namespace

std::optional<WAVEFORMATEX> SuggestPcmFormat(const WAVEFORMATEX* source) {
  WAVEFORMATEX pcm{};
  pcm.wFormatTag = WAVE_FORMAT_PCM;
  if (acmFormatSuggest(nullptr, const_cast<WAVEFORMATEX*>(source), &pcm, sizeof pcm,
                       ACM_FORMATSUGGESTF_WFORMATTAG) != 0) {
    return std::nullopt;
  }
  return pcm;
}

std::string FormatTagName(uint16_t tag) {
  ACMFORMATTAGDETAILSA details{};
  details.cbStruct = sizeof details;
  details.dwFormatTag = tag;
  if (acmFormatTagDetailsA(nullptr, &details, ACM_FORMATTAGDETAILSF_FORMATTAG) != 0) return "Unknown";
  return details.szFormatTag;
}

std::optional<uint32_t> ConvertBlocks(HACMSTREAM stream, uint8_t* source, uint32_t count, uint8_t* out,
                                      uint32_t room) {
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
