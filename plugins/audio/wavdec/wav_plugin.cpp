// The WAV plug-in: RIFF WAVE items, whole or embedded. PCM is read straight
// into the host's buffer; every other format tag is converted to PCM by the
// codecs of wav_conversion.h.
#include <algorithm>
#include <utility>

#include "plugins/audio/frame/audio_plugin.h"
#include "plugins/audio/frame/info_texts.h"
#include "plugins/audio/wavdec/wav_conversion.h"
#include "plugins/audio/wavdec/wav_format_record.h"
#include "plugins/audio/wavdec/wav_header.h"
#include "plugins/audio/wavdec/wav_timing.h"
#include "plugins/audio/wavdec/wavdec_resources.h"

namespace kvl::wavdec {

namespace {

using audio::ByteSource;
using common::kUnknown;

constexpr uint32_t kConversionBufferSize = 64000;

const IdStringEntry kIds[] = {{4, reinterpret_cast<const BYTE*>("RIFF")}};

const audio::PluginTable kTable = {
    "OWZ WAV Audio File Plug-In", "v1.01", "Microsoft Waveform Audio Files (*.WAV)\0*.wav\0", "WAV", kIds,
    "Verifying WAV file...", "WAV file correct.",
};

struct WavStream {
  uint16_t format_tag;
  uint16_t block_align;
  uint32_t frame_bytes;  // one frame of the PCM delivered: Decode returns whole frames
  uint32_t output_rate;
  uint32_t data_start;
  uint32_t data_size;
  uint32_t remaining;
  uint32_t fact_frames;  // 0 for PCM; -1 for compressed data without "fact"
  CodecStream conversion;  // null for PCM
  uint8_t* buffer;
  uint32_t buffer_size;
};

// Closes a codec stream unless it was handed on.
class CodecGuard {
 public:
  CodecGuard() = default;
  CodecGuard(const CodecGuard&) = delete;
  CodecGuard& operator=(const CodecGuard&) = delete;
  ~CodecGuard() {
    if (stream_ != nullptr) CloseCodec(stream_);
  }
  void Hold(CodecStream stream) { stream_ = stream; }
  CodecStream Get() const { return stream_; }
  CodecStream Release() { return std::exchange(stream_, nullptr); }

 private:
  CodecStream stream_ = nullptr;
};

// The bytes of one frame of the PCM format Open reports (the player's block
// alignment); the file's own block align when that gives nothing.
uint32_t PcmFrameBytes(const audio::PcmFormat& format, uint16_t block_align) {
  uint32_t frame = uint32_t(format.bits / 8) * format.channels;
  return frame != 0 ? frame : block_align;
}

uint32_t WholeFrames(uint32_t count, uint32_t frame_bytes) { return count - count % frame_bytes; }

// PCM is read in whole frames of the format delivered; a damaged block
// align that disagrees with it cannot misalign the samples after it.
uint32_t DecodePcm(WavStream& s, ByteSource& source, uint8_t* buffer, uint32_t size) {
  uint32_t n = WavPcmReadAmount(size, s.remaining, s.frame_bytes);
  if (n == 0) return 0;
  uint32_t got = source.Read(buffer, n);
  s.remaining -= got;
  // A data body cut short inside a frame ends with whole frames only.
  return WholeFrames(got, s.frame_bytes);
}

// A codec's output on damaged data may end inside a frame: only whole
// frames are delivered.
uint32_t DecodeCompressed(WavStream& s, ByteSource& source, uint8_t* buffer, uint32_t size) {
  uint32_t produced = 0;
  uint32_t wanted = WholeFrames(size, s.frame_bytes);
  while (wanted != 0) {
    std::optional<uint32_t> needed = CodecSourceSize(s.conversion, wanted);
    if (!needed) break;
    uint32_t n = std::min({s.buffer_size, s.remaining, *needed});
    if (n == 0) break;
    uint32_t got = source.Read(s.buffer, n);
    if (got == 0) break;
    s.remaining -= got;
    std::optional<uint32_t> written = ConvertBlocks(s.conversion, s.buffer, got, buffer + produced, wanted);
    if (!written) break;
    produced += *written;
    wanted -= *written;
  }
  return WholeFrames(produced, s.frame_bytes);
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
    bool pcm = f.format_tag == kWavePcmTag;
    CodecGuard conversion;
    uint32_t fact_frames = 0;
    if (pcm) {
      call.format = {f.sample_rate, f.channels, f.bits_per_sample};
    } else {
      std::vector<uint8_t> record = MakeCodecFormatRecord(header->fmt_body);
      std::optional<CodecPcm> out = SuggestCodecPcm(record);
      if (!out) return IDS_NO_CODEC;
      call.format = {out->sample_rate, out->channels, out->bits};
      conversion.Hold(OpenCodec(record, *out));
      if (conversion.Get() == nullptr) return IDS_NO_ACM_STREAM;
      fact_frames = ReadWavFactFrames(source);
    }
    call.SetSeekable(pcm || fact_frames != kUnknown);
    std::optional<WavChunk> data = FindWavChunk(source, "data");
    if (!data) return IDS_NO_DATA_CHUNK;
    State* s = call.NewState();
    if (s == nullptr) return IDS_NO_STATE_MEMORY;
    s->format_tag = f.format_tag;
    s->block_align = f.block_align;
    s->frame_bytes = PcmFrameBytes(call.format, f.block_align);
    s->output_rate = call.format.sample_rate;
    s->data_start = data->body_start;
    s->data_size = s->remaining = data->size;
    s->fact_frames = fact_frames;
    s->conversion = conversion.Release();
    if (!pcm) {
      uint32_t size = kConversionBufferSize - kConversionBufferSize % f.block_align;
      s->buffer_size = size != 0 ? size : f.block_align;
      s->buffer = static_cast<uint8_t*>(kvl::platform::AllocShared(s->buffer_size));
      if (s->buffer == nullptr) return IDS_NO_BUFFER_MEMORY;
    }
    return 0;
  }

  static bool Release(State& s) {
    if (s.conversion != nullptr) {
      if (!CloseCodec(s.conversion)) return false;
      s.conversion = nullptr;
    }
    if (s.buffer != nullptr) {
      if (!kvl::platform::FreeShared(s.buffer)) return false;
      s.buffer = nullptr;
    }
    return true;
  }

  static uint32_t Decode(State& s, ByteSource& source, uint8_t* buffer, uint32_t size) {
    if (source.AtEnd()) return 0;
    return s.conversion == nullptr ? DecodePcm(s, source, buffer, size) : DecodeCompressed(s, source, buffer, size);
  }

  static void Seek(State& s, ByteSource& source, uint32_t ms) {
    WavSeekTarget target;
    if (s.conversion == nullptr) {
      target = WavSeekPcm(ms, s.output_rate, s.frame_bytes, s.data_size);
    } else {
      // The slot is shared: another stream may have switched it on for a
      // stream that cannot be positioned.
      if (s.fact_frames == kUnknown) return;
      target = WavSeekCompressed(ms, s.output_rate, s.fact_frames, s.block_align, s.data_size);
      ResetCodec(s.conversion);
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
    std::vector<uint8_t> record = MakeCodecFormatRecord(header->fmt_body);
    audio::InfoBoxTexts texts;
    texts.format = audio::FormatText(
        "Format: %s (%u)\r\nChannels: %u %s\r\nSample Rate: %lu Hz\r\nResolution: %u-bit\r\nBlock Align: %u",
        FormatTagName(f.format_tag).c_str(), unsigned(f.format_tag), unsigned(f.channels),
        audio::ChannelWord(f.channels), static_cast<unsigned long>(f.sample_rate), unsigned(f.bits_per_sample),
        unsigned(f.block_align));
    texts.output = OutputText(SuggestCodecPcm(record));
    return texts;
  }
};

}  // namespace kvl::wavdec

extern "C" AudioFilePlugin* WINAPI GetAudioFilePlugin() {
  return &kvl::audio::AudioPlugin<kvl::wavdec::WavFormatPlugin>::Descriptor();
}
