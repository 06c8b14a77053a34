/*
 * Encodes mono samples as CLU ADPCM by greedy search. The first sample becomes the stored
 * predictor. Then each sample, the first included, gets whichever of the 256 codes lands nearest,
 * and the predictor moves by that code as the decoder would move it.
 */
#include "tools/testgen/clu_adpcm_encoder.h"

#include <cstdlib>

namespace kvl::testgen {
namespace {

int16_t Step(int16_t predictor, uint8_t code) {
  const auto delta = static_cast<uint16_t>((code & 7u) << (code >> 4));
  const auto p = static_cast<uint16_t>(predictor);
  return static_cast<int16_t>((code & 8u) ? uint16_t(p - delta) : uint16_t(p + delta));
}

uint8_t NearestCode(int16_t predictor, int16_t wanted) {
  uint8_t best = 0;
  int bestError = std::abs(wanted - predictor);
  for (unsigned code = 1; code < 256; ++code) {
    int error = std::abs(wanted - Step(predictor, uint8_t(code)));
    // Strict less keeps the lowest code on ties; from 0 toward 100, both 0x46 and 0x53 give 96,
    // and 0x46 wins.
    if (error < bestError) best = uint8_t(code), bestError = error;
  }
  return best;
}

}  // namespace

std::vector<uint8_t> EncodeCluAdpcm(std::span<const int16_t> samples) {
  int16_t predictor = samples.empty() ? 0 : samples[0];
  std::vector<uint8_t> out = {uint8_t(predictor), uint8_t(uint16_t(predictor) >> 8)};
  out.reserve(2 + samples.size());
  for (int16_t sample : samples) {
    uint8_t code = NearestCode(predictor, sample);
    out.push_back(code);
    predictor = Step(predictor, code);
  }
  return out;
}

}  // namespace kvl::testgen
