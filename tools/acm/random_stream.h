#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace kvl::acm {

struct RandomStreamOptions {
  int levels = 0;
  int rows = 1;
  int blocks = 1;
  uint32_t sample_count = 0;  // 0: every value of every block
  int max_p = 15;             // the blocks' p are drawn from 0 ... max_p
  double invalid_rate = 0;    // chance that a column carries an invalid code
  uint16_t channels = 1;
  uint16_t sample_rate = 22050;
};

// A stream of random blocks: random p and v, every column a random filler
// code with random steps it can express (linear fillers reach past the
// block's step range into entries earlier blocks left). Packed fillers
// sometimes get raw codes, including the ones past their tables' ends.
std::vector<uint8_t> RandomStream(std::mt19937& rng, const RandomStreamOptions& options);

}  // namespace kvl::acm
