#include "plugins/audio/wavdec/gsm_wav49.h"

#include <gsm.h>

#include "plugins/common/little_endian.h"

namespace kvl::wavdec {

struct GsmWav49Decoder::State {
  gsm handle;
  ~State() { gsm_destroy(handle); }
};

GsmWav49Decoder::GsmWav49Decoder() {
  gsm handle = gsm_create();
  if (handle == nullptr) return;
  int wav49 = 1;
  gsm_option(handle, GSM_OPT_WAV49, &wav49);
  state_.reset(new State{handle});
}

GsmWav49Decoder::~GsmWav49Decoder() = default;

void GsmWav49Decoder::DecodeBlock(const uint8_t* block, uint8_t* out) {
  // The library reads the first frame of a pair from 33 bytes and the
  // second from the 32 after them (with the half byte it kept).
  gsm_signal samples[kGsmBlockFrames];
  gsm_decode(state_->handle, const_cast<gsm_byte*>(block), samples);
  gsm_decode(state_->handle, const_cast<gsm_byte*>(block + 33), samples + kGsmBlockFrames / 2);
  for (uint32_t i = 0; i < kGsmBlockFrames; ++i) common::StoreLe16(out + 2 * i, uint16_t(samples[i]));
}

}  // namespace kvl::wavdec
