#include "plugins/audio/frame/byte_codes.h"

namespace kvl::audio {

int16_t CluAdpcmStep(int16_t& predictor, uint8_t code) {
  uint16_t delta = uint16_t(uint32_t(code & 7) << (code >> 4));
  uint16_t p = uint16_t(predictor);
  p = (code & 8) != 0 ? uint16_t(p - delta) : uint16_t(p + delta);
  predictor = int16_t(p);
  return predictor;
}

int16_t DwAdpcmStep(int16_t& accumulator, uint8_t code, uint8_t shift) {
  accumulator = int16_t(uint16_t(uint16_t(accumulator) + uint16_t(int8_t(code))));
  if (shift >= 16) return 0;
  return int16_t(uint16_t(uint32_t(uint16_t(accumulator)) << shift));
}

}  // namespace kvl::audio
