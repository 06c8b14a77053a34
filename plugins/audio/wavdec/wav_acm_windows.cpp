// The WAV plug-in's codecs on Windows: the Audio Compression Manager.
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

#include <algorithm>
#include <new>
#include <vector>

#include "platform/memory.h"
#include "plugins/audio/wavdec/wav_conversion.h"
#include "plugins/audio/wavdec/wav_format_record.h"
#include "plugins/audio/wavdec/wav_sample_format.h"
#include "plugins/audio/wavdec/wavdec_resources.h"
#include "plugins/common/little_endian.h"

namespace kvl::wavdec {

struct CodecConversion {
  HACMSTREAM stream;
  uint8_t* buffer;       // source bytes, whole blocks
  uint32_t buffer_size;
  uint32_t frame_bytes;  // one frame of the PCM delivered: whole frames are returned
};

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

// Converts `count` source bytes into at most `room` bytes at `out`: whole
// blocks first, then a trailing partial block on its own, so that a codec
// never sees the same bytes twice. The destination bytes written, or
// nothing when the conversion failed before producing anything.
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

std::optional<WAVEFORMATEX> SuggestPcmFormat(const std::vector<uint8_t>& record) {
  WAVEFORMATEX pcm{};
  pcm.wFormatTag = WAVE_FORMAT_PCM;
  if (acmFormatSuggest(nullptr, AsFormat(record), &pcm, sizeof pcm, ACM_FORMATSUGGESTF_WFORMATTAG) != 0) {
    return std::nullopt;
  }
  return pcm;
}

}  // namespace

std::optional<CodecPcm> SuggestCodecPcm(std::span<const uint8_t> fmt_body) {
  std::optional<WAVEFORMATEX> pcm = SuggestPcmFormat(MakeCodecFormatRecord(fmt_body));
  if (!pcm) return std::nullopt;
  return CodecPcm{pcm->nSamplesPerSec, pcm->nChannels, pcm->wBitsPerSample};
}

// Opened on the codec's own suggestion, which is what the plug-in reports.
CodecConversion* OpenCodec(std::span<const uint8_t> fmt_body, unsigned& error) {
  std::vector<uint8_t> record = MakeCodecFormatRecord(fmt_body);
  std::optional<WAVEFORMATEX> out = SuggestPcmFormat(record);
  if (!out) {
    error = IDS_NO_CODEC;
    return nullptr;
  }
  HACMSTREAM stream = nullptr;
  if (acmStreamOpen(&stream, nullptr, AsFormat(record), &*out, nullptr, 0, 0, 0) != 0) {
    error = IDS_NO_ACM_STREAM;
    return nullptr;
  }
  const uint16_t block_align = common::LoadLe16(record.data() + 12);
  const uint32_t buffer_size = WavConversionBufferSize(block_align);
  auto* buffer = static_cast<uint8_t*>(platform::AllocShared(buffer_size));
  auto* conversion = buffer != nullptr ? new (std::nothrow) CodecConversion{} : nullptr;
  if (conversion == nullptr) {
    if (buffer != nullptr) platform::FreeShared(buffer);
    acmStreamClose(stream, 0);
    error = IDS_NO_BUFFER_MEMORY;
    return nullptr;
  }
  *conversion = {stream, buffer, buffer_size, WavFrameBytes(out->wBitsPerSample, out->nChannels, block_align)};
  return conversion;
}

bool CloseCodec(CodecConversion* conversion) {
  if (acmStreamClose(conversion->stream, 0) != 0) return false;
  platform::FreeShared(conversion->buffer);
  delete conversion;
  return true;
}

void ResetCodec(CodecConversion& conversion) { acmStreamReset(conversion.stream, 0); }

// A codec's output on damaged data may end inside a frame: only whole
// frames are delivered.
uint32_t DecodeCodec(CodecConversion& c, audio::ByteSource& source, uint32_t& remaining, uint8_t* out,
                     uint32_t size) {
  uint32_t produced = 0;
  uint32_t wanted = size - size % c.frame_bytes;
  while (wanted != 0) {
    DWORD needed = 0;
    if (acmStreamSize(c.stream, wanted, &needed, ACM_STREAMSIZEF_DESTINATION) != 0) break;
    uint32_t n = std::min({c.buffer_size, remaining, static_cast<uint32_t>(needed)});
    if (n == 0) break;
    uint32_t got = source.Read(c.buffer, n);
    if (got == 0) break;
    remaining -= got;
    std::optional<uint32_t> written = ConvertBlocks(c.stream, c.buffer, got, out + produced, wanted);
    if (!written) break;
    produced += *written;
    wanted -= *written;
  }
  return produced - produced % c.frame_bytes;
}

std::string FormatTagName(uint16_t tag) {
  ACMFORMATTAGDETAILSA details{};
  details.cbStruct = sizeof details;
  details.dwFormatTag = tag;
  if (acmFormatTagDetailsA(nullptr, &details, ACM_FORMATTAGDETAILSF_FORMATTAG) != 0) return "Unknown";
  return details.szFormatTag;
}

}  // namespace kvl::wavdec
