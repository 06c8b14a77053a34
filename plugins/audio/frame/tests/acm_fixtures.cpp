/*
 * Builds compressed WAVE test fixtures through the Windows Audio Compression Manager. AcmEncode
 * asks the ACM for a format of the wanted tag, suggested from 16-bit PCM, and runs Convert over
 * the PCM; AcmWaveFile wraps the result in a RIFF file. AcmDecode asks for a PCM format suggested
 * from the compressed one and converts back. Convert serves both directions and opens, drives and
 * closes one ACM stream per call.
 */
#include "plugins/audio/frame/tests/acm_fixtures.h"

#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

#include "plugins/common/little_endian.h"
#include "tools/testgen/ms_adpcm_encoder.h"
#include "tools/testgen/riff_builder.h"

namespace kvl::test {

namespace {

// Views a byte buffer as a wave format record; the buffer must hold at least sizeof(WAVEFORMATEX)
// bytes.
WAVEFORMATEX* AsFormat(std::vector<uint8_t>& record) { return reinterpret_cast<WAVEFORMATEX*>(record.data()); }

// Converts all of `source` in one header, whole blocks first and then the
// rest without the block-align flag.
std::vector<uint8_t> Convert(WAVEFORMATEX* from, WAVEFORMATEX* to, std::span<const uint8_t> source, DWORD extraFlags) {
  HACMSTREAM stream = nullptr;
  if (acmStreamOpen(&stream, nullptr, from, to, nullptr, 0, 0, 0) != 0) return {};
  std::vector<uint8_t> in(source.begin(), source.end());
  std::vector<uint8_t> out;
  size_t done = 0;
  // The first pass converts only whole blocks; the second pass, without the flag, converts what
  // the first left over, e.g. a final partial block.
  for (DWORD flags : {DWORD(ACM_STREAMCONVERTF_BLOCKALIGN), DWORD(0)}) {
    if (done >= in.size()) break;
    DWORD room = 0;
    // acmStreamSize estimates the output size for the remaining input; the extra 4096 bytes give
    // headroom beyond that estimate.
    acmStreamSize(stream, DWORD(in.size() - done), &room, ACM_STREAMSIZEF_SOURCE);
    std::vector<uint8_t> part(room + 4096);
    ACMSTREAMHEADER h{};
    h.cbStruct = sizeof h;
    h.pbSrc = in.data() + done;
    h.cbSrcLength = DWORD(in.size() - done);
    h.pbDst = part.data();
    h.cbDstLength = DWORD(part.size());
    if (acmStreamPrepareHeader(stream, &h, 0) != 0) break;
    // On failure nothing is appended and done stays where it was, so the next pass retries the
    // same bytes.
    if (acmStreamConvert(stream, &h, flags | extraFlags) == 0) {
      out.insert(out.end(), part.begin(), part.begin() + h.cbDstLengthUsed);
      done += h.cbSrcLengthUsed;
    }
    acmStreamUnprepareHeader(stream, &h, 0);
  }
  acmStreamClose(stream, 0);
  return out;
}

}  // namespace

std::optional<AcmWave> AcmEncode(uint16_t tag, std::span<const int16_t> pcm, uint16_t channels, uint32_t rate) {
  // The source is 16-bit PCM; e.g. 2 channels at 22050 Hz give a block align of 4 and 88200 bytes
  // per second.
  WAVEFORMATEX source{WAVE_FORMAT_PCM, channels, rate, rate * channels * 2, WORD(channels * 2), 16, 0};
  DWORD maxSize = 0;
  // The buffer is sized for the largest format record of any installed codec, so the suggested
  // format's extra bytes fit.
  acmMetrics(nullptr, ACM_METRIC_MAX_SIZE_FORMAT, &maxSize);
  std::vector<uint8_t> format(std::max<DWORD>(maxSize, sizeof(WAVEFORMATEX)));
  AsFormat(format)->wFormatTag = tag;
  if (acmFormatSuggest(nullptr, &source, AsFormat(format), DWORD(format.size()), ACM_FORMATSUGGESTF_WFORMATTAG) != 0) {
    return std::nullopt;
  }
  // Trimmed to the header plus the codec's cbSize extra bytes, which is what the fmt chunk then
  // holds.
  format.resize(sizeof(WAVEFORMATEX) + AsFormat(format)->cbSize);
  AcmWave wave;
  wave.block_align = AsFormat(format)->nBlockAlign;
  wave.frames = uint32_t(pcm.size() / channels);
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(pcm.data()), pcm.size() * 2);
  wave.data = Convert(&source, AsFormat(format), bytes, ACM_STREAMCONVERTF_END);
  if (wave.data.empty() && tag == WAVE_FORMAT_ADPCM) {
    // Wine's codec decodes Microsoft ADPCM but cannot encode it.
    wave.data = testgen::EncodeMsAdpcm(pcm, channels, wave.block_align);
  }
  wave.format = std::move(format);
  if (wave.data.empty()) return std::nullopt;
  return wave;
}

std::vector<uint8_t> AcmWaveFile(const AcmWave& wave, bool withFact) {
  testgen::RiffBuilder riff;
  riff.Chunk("fmt ", wave.format);
  if (withFact) {
    uint8_t fact[4];
    common::StoreLe32(fact, wave.frames);
    riff.Chunk("fact", fact);
  }
  riff.Chunk("data", wave.data);
  return riff.Finish();
}

std::vector<uint8_t> AcmDecode(const std::vector<uint8_t>& format, std::span<const uint8_t> data) {
  std::vector<uint8_t> from = format;
  WAVEFORMATEX pcm{};
  pcm.wFormatTag = WAVE_FORMAT_PCM;
  if (acmFormatSuggest(nullptr, AsFormat(from), &pcm, sizeof pcm, ACM_FORMATSUGGESTF_WFORMATTAG) != 0) return {};
  return Convert(AsFormat(from), &pcm, data, 0);
}

}  // namespace kvl::test
