// The WAV plug-in: RIFF WAVE items, whole or embedded. 8- and 16-bit PCM is
// read straight into the host's buffer; 24- and 32-bit integer and 32- and
// 64-bit float samples are converted to 16-bit PCM here; every other format
// tag is converted to PCM by the codecs of wav_conversion.h (on Windows the
// Audio Compression Manager with whatever codec the system has for it).
#include <algorithm>
#include <utility>

#include "plugins/audio/frame/audio_plugin.h"
#include "plugins/audio/frame/info_texts.h"
#include "plugins/audio/wavdec/wav_conversion.h"
#include "plugins/audio/wavdec/wav_format_record.h"
#include "plugins/audio/wavdec/wav_header.h"
#include "plugins/audio/wavdec/wav_sample_conversion.h"
#include "plugins/audio/wavdec/wav_sample_format.h"
#include "plugins/audio/wavdec/wav_timing.h"
#include "plugins/audio/wavdec/wavdec_resources.h"
#include "platform/memory.h"

namespace kvl::wavdec {

namespace {

using audio::ByteSource;
using common::kUnknown;

const IdStringEntry kIds[] = {{4, reinterpret_cast<const BYTE*>("RIFF")}};

const audio::PluginTable kTable = {
    "OWZ WAV Audio File Plug-In", "v1.01", "Microsoft Waveform Audio Files (*.WAV)\0*.wav\0", "WAV", kIds,
    "Verifying WAV file...", "WAV file correct.",
};

struct WavStream {
  WavDataPath path;
  WavConversion samples;  // kConverted: what the data holds
  uint16_t block_align;
  uint32_t data_frame_bytes;  // one frame of the data (kPcm, kConverted): read and sought in whole frames
  uint32_t output_rate;
  uint32_t data_start;
  uint32_t data_size;
  uint32_t remaining;
  uint32_t fact_frames;  // 0 for PCM; -1 for compressed data without "fact"
  CodecConversion* conversion;  // codec data only
  uint8_t* buffer;              // source bytes of converted samples
  uint32_t buffer_size;
};

// Closes a codec conversion unless it was handed on.
class CodecGuard {
 public:
  CodecGuard() = default;
  CodecGuard(const CodecGuard&) = delete;
  CodecGuard& operator=(const CodecGuard&) = delete;
  ~CodecGuard() {
    if (conversion_ != nullptr) CloseCodec(conversion_);
  }
  void Hold(CodecConversion* conversion) { conversion_ = conversion; }
  CodecConversion* Get() const { return conversion_; }
  CodecConversion* Release() { return std::exchange(conversion_, nullptr); }

 private:
  CodecConversion* conversion_ = nullptr;
};

uint32_t WholeFrames(uint32_t count, uint32_t frame_bytes) { return count - count % frame_bytes; }

// PCM is read in whole frames of the format delivered; a damaged block
// align that disagrees with it cannot misalign the samples after it.
uint32_t DecodePcm(WavStream& s, ByteSource& source, uint8_t* buffer, uint32_t size) {
  uint32_t n = WavPcmReadAmount(size, s.remaining, s.data_frame_bytes);
  if (n == 0) return 0;
  uint32_t got = source.Read(buffer, n);
  s.remaining -= got;
  // A data body cut short inside a frame ends with whole frames only.
  return WholeFrames(got, s.data_frame_bytes);
}

// The PCM a codec suggests for codec data; the plug-in's own 16-bit PCM for
// samples it converts.
std::optional<CodecPcm> OutputFormat(const WavHeader& header, WavDataPath path) {
  if (path != WavDataPath::kConverted) return SuggestCodecPcm(header.fmt_body);
  return CodecPcm{header.format.sample_rate, header.format.channels, 16};
}

std::string OutputText(const std::optional<CodecPcm>& pcm) {
  if (!pcm || pcm->channels == 0 || pcm->sample_rate == 0 || pcm->bits == 0) {
    return "None suggested.\r\nPlayback impossible.";
  }
  return audio::FormatText("Format: PCM (%u)\r\nChannels: %u %s\r\nSample Rate: %lu Hz\r\nResolution: %u-bit", 1u,
                           unsigned(pcm->channels), audio::ChannelWord(pcm->channels),
                           static_cast<unsigned long>(pcm->sample_rate), unsigned(pcm->bits));
}

}  // namespace

struct WavFormatPlugin {
  using State = WavStream;

  static const audio::PluginTable& Table() { return kTable; }

  static unsigned Open(audio::OpenCall<State>& call) {
    ByteSource& source = call.Source();
    std::optional<WavHeader> header = ReadWavHeader(source, FmtBody::kWhole);
    if (!header || header->format.block_align == 0) return IDS_NOT_WAV;
    const WavFormat& f = header->format;
    const WavSamples samples = WavSamplesOf(*header);
    CodecGuard conversion;
    uint32_t fact_frames = 0;
    if (samples.path == WavDataPath::kPcm) {
      call.format = {f.sample_rate, f.channels, f.bits_per_sample};
    } else if (samples.path == WavDataPath::kConverted) {
      call.format = {f.sample_rate, f.channels, 16};
    } else {
      std::optional<CodecPcm> out = SuggestCodecPcm(header->fmt_body);
      if (!out) return IDS_NO_CODEC;
      call.format = {out->sample_rate, out->channels, out->bits};
      unsigned error = IDS_NO_ACM_STREAM;
      conversion.Hold(OpenCodec(header->fmt_body, error));
      if (conversion.Get() == nullptr) return error;
      fact_frames = ReadWavFactFrames(source);
    }
    call.SetSeekable(samples.path != WavDataPath::kCodec || fact_frames != kUnknown);
    std::optional<WavChunk> data = FindWavChunk(source, "data");
    if (!data) return IDS_NO_DATA_CHUNK;
    State* s = call.NewState();
    if (s == nullptr) return IDS_NO_STATE_MEMORY;
    s->path = samples.path;
    s->samples = {samples.coding, f.channels};
    s->block_align = f.block_align;
    s->data_frame_bytes = samples.frame_bytes;
    s->output_rate = call.format.sample_rate;
    s->data_start = data->body_start;
    s->data_size = s->remaining = data->size;
    s->fact_frames = fact_frames;
    s->conversion = conversion.Release();
    if (samples.path == WavDataPath::kConverted) {
      s->buffer_size = WavConversionBufferSize(samples.frame_bytes);
      s->buffer = static_cast<uint8_t*>(platform::AllocShared(s->buffer_size));
      if (s->buffer == nullptr) return IDS_NO_SAMPLE_BUFFER_MEMORY;
    }
    return 0;
  }

  static bool Release(State& s) {
    if (s.conversion != nullptr) {
      if (!CloseCodec(s.conversion)) return false;
      s.conversion = nullptr;
    }
    if (s.buffer != nullptr) {
      if (!platform::FreeShared(s.buffer)) return false;
      s.buffer = nullptr;
    }
    return true;
  }

  static uint32_t Decode(State& s, ByteSource& source, uint8_t* buffer, uint32_t size) {
    if (source.AtEnd()) return 0;
    switch (s.path) {
      case WavDataPath::kPcm: return DecodePcm(s, source, buffer, size);
      case WavDataPath::kConverted:
        return DecodeConvertedWav(s.samples, source, s.remaining, {s.buffer, s.buffer_size}, buffer, size);
      case WavDataPath::kCodec: return DecodeCodec(*s.conversion, source, s.remaining, buffer, size);
    }
    return 0;
  }

  static void Seek(State& s, ByteSource& source, uint32_t ms) {
    WavSeekTarget target;
    if (s.path != WavDataPath::kCodec) {
      target = WavSeekPcm(ms, s.output_rate, s.data_frame_bytes, s.data_size);
    } else {
      // The slot is shared: another stream may have switched it on for a
      // stream that cannot be positioned.
      if (s.fact_frames == kUnknown) return;
      target = WavSeekCompressed(ms, s.output_rate, s.fact_frames, s.block_align, s.data_size);
      ResetCodec(*s.conversion);
    }
    source.SeekTo(s.data_start + target.data_offset);
    s.remaining = target.remaining;
  }

  static uint32_t TimeMs(ByteSource& source) { return WavTimeMs(source); }

  static bool Accepts(ByteSource& source) { return ReadWavHeader(source, FmtBody::kFirst18Bytes).has_value(); }

  static std::optional<uint32_t> ProbeLength(audio::ProbeCall& call, DWORD /*index*/, DWORD offset) {
    uint8_t first[kRiffHeaderSize];
    uint32_t got = call.ReadAt(offset, first, kRiffHeaderSize);
    std::optional<uint32_t> length = WavRiffItemLength(first, got);
    if (!length) return std::nullopt;
    audio::HostByteSource window = call.Window(offset, *length);
    if (!ReadWavHeader(window, FmtBody::kFirst18Bytes)) return std::nullopt;
    return length;
  }

  static std::optional<audio::InfoBoxTexts> Describe(ByteSource& source) {
    std::optional<WavHeader> header = ReadWavHeader(source, FmtBody::kWhole);
    if (!header) return std::nullopt;
    const WavFormat& f = header->format;
    audio::InfoBoxTexts texts;
    texts.format = audio::FormatText(
        "Format: %s (%u)\r\nChannels: %u %s\r\nSample Rate: %lu Hz\r\nResolution: %u-bit\r\nBlock Align: %u",
        FormatTagName(f.format_tag).c_str(), unsigned(f.format_tag), unsigned(f.channels),
        audio::ChannelWord(f.channels), static_cast<unsigned long>(f.sample_rate), unsigned(f.bits_per_sample),
        unsigned(f.block_align));
    texts.output = OutputText(OutputFormat(*header, WavSamplesOf(*header).path));
    return texts;
  }
};

}  // namespace kvl::wavdec

extern "C" AudioFilePlugin* WINAPI GetAudioFilePlugin() {
  return &kvl::audio::AudioPlugin<kvl::wavdec::WavFormatPlugin>::Descriptor();
}
