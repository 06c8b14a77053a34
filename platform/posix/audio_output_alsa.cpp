// The sound device through ALSA's "default" PCM device.
#include <alsa/asoundlib.h>

#include "platform/audio_output.h"

namespace kvl::platform {

namespace {

// Plays through an ALSA handle it owns and closes on destruction; copying is deleted so the handle
// is closed only once.
class AlsaOutput final : public PcmOutput {
 public:
  AlsaOutput(snd_pcm_t* pcm, uint32_t frameBytes) : pcm_(pcm), frameBytes_(frameBytes) {}
  ~AlsaOutput() override { snd_pcm_close(pcm_); }
  AlsaOutput(const AlsaOutput&) = delete;
  AlsaOutput& operator=(const AlsaOutput&) = delete;

  bool Write(const uint8_t* data, uint32_t size) override {
    // Whole frames only; a trailing partial frame in size is not written.
    snd_pcm_uframes_t frames = size / frameBytes_;
    while (frames > 0) {
      // May take fewer frames than offered, so the loop advances by what was written.
      snd_pcm_sframes_t n = snd_pcm_writei(pcm_, data, frames);
      // Tries to recover silently from errors such as an underrun; a recovery returns 0 frames and
      // the loop writes again.
      if (n < 0) n = snd_pcm_recover(pcm_, static_cast<int>(n), 1);
      if (n < 0) {
        error_ = snd_strerror(static_cast<int>(n));
        return false;
      }
      data += static_cast<size_t>(n) * frameBytes_;
      frames -= static_cast<snd_pcm_uframes_t>(n);
    }
    return true;
  }

  void Drain() override { snd_pcm_drain(pcm_); }
  std::string Error() const override { return error_; }

 private:
  snd_pcm_t* pcm_;
  uint32_t frameBytes_;
  std::string error_;
};

snd_pcm_format_t FormatOf(uint16_t bits) {
  switch (bits) {
    // 8-bit samples are unsigned, the wider ones signed little-endian, 24-bit packed in three
    // bytes.
    case 8: return SND_PCM_FORMAT_U8;
    case 16: return SND_PCM_FORMAT_S16_LE;
    case 24: return SND_PCM_FORMAT_S24_3LE;
    case 32: return SND_PCM_FORMAT_S32_LE;
    default: return SND_PCM_FORMAT_UNKNOWN;
  }
}

// ALSA's own complaints about a missing device go to standard error unasked.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::unique_ptr<PcmOutput> OpenPcmOutput(uint32_t rate, uint16_t channels, uint16_t bits, std::string& error) {
  // Set before opening so that a failing open stays quiet too.
  snd_lib_error_set_handler(Quiet);
  snd_pcm_format_t format = FormatOf(bits);
  if (format == SND_PCM_FORMAT_UNKNOWN || channels == 0) {
    error = "The sound device cannot play this PCM format.";
    return nullptr;
  }
  snd_pcm_t* pcm = nullptr;
  int code = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0);
  if (code < 0) {
    error = std::string("No sound device: ") + snd_strerror(code);
    return nullptr;
  }
  // Half a second of buffering, resampled by ALSA where the device needs it.
  code = snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, channels, rate, 1, 500000);
  if (code < 0) {
    snd_pcm_close(pcm);
    error = std::string("The sound device refuses the format: ") + snd_strerror(code);
    return nullptr;
  }
  // Bytes per frame: 2 channels of 16 bits give 4; 24 bits count 3 bytes per sample, as S24_3LE
  // packs them.
  return std::make_unique<AlsaOutput>(pcm, uint32_t(channels) * (bits / 8));
}

}  // namespace kvl::platform
