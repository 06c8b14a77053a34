// GSM 06.10 full-rate speech as RIFF WAVE stores it: blocks of 65 bytes,
// each two 20 ms frames of 160 samples packed into 33 and 32 bytes. The
// decoder's filters carry on from one block to the next, so one decoder
// serves one stream from its first block on.
#pragma once

#include <cstdint>
#include <memory>

namespace kvl::wavdec {

inline constexpr uint32_t kGsmBlockBytes = 65;
inline constexpr uint32_t kGsmBlockFrames = 320;

class GsmWav49Decoder {
 public:
  GsmWav49Decoder();
  ~GsmWav49Decoder();
  GsmWav49Decoder(const GsmWav49Decoder&) = delete;
  GsmWav49Decoder& operator=(const GsmWav49Decoder&) = delete;

  // False when the library could not make its state.
  bool Ready() const { return state_ != nullptr; }

  // One block of 65 bytes to 320 16-bit little-endian samples at `out`.
  void DecodeBlock(const uint8_t* block, uint8_t* out);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace kvl::wavdec
