/*
 * Builds a random ACM stream: the header, then for each block a random p and 16-bit v and a random
 * valid filler per column. Each column is filled either with random steps inside that filler's
 * alphabet, written through WriteColumn, or, for the packed fillers 19, 22 and 29, with raw group
 * values. At invalid_rate a column is a lone invalid code, which ends its block. All draws come
 * from the one rng in a fixed order, so one seed always reproduces the same bytes.
 */
#include "tools/acm/random_stream.h"

#include "tools/acm/bit_writer.h"
#include "tools/acm/stream_writer.h"

namespace kvl::acm {
namespace {

constexpr int kValidCodes[] = {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                               17, 18, 19, 20, 21, 22, 23, 24, 26, 27, 29};
constexpr int kInvalidCodes[] = {1, 2, 25, 28, 30, 31};

// The largest step magnitude a filler expresses, and its lowest step.
void Alphabet(int code, int* low, int* high) {
  // Alphabets: code 0 holds only zero, and code k from 3 to 16 spans -2^(k-1) to 2^(k-1)-1 (code
  // 4: -8 to 7). Codes 17 to 19 span ±1, 20 to 22 ±2, 23 and 24 ±3, 26 and 27 ±4, and 29 ±5.
  if (code == 0) {
    *low = *high = 0;
  } else if (code <= 16) {
    *low = -(1 << (code - 1));
    *high = (1 << (code - 1)) - 1;
  } else {
    int m = code <= 19 ? 1 : code <= 22 ? 2 : code <= 24 ? 3 : code <= 27 ? 4 : 5;
    *low = -m;
    *high = m;
  }
}

void WriteRawGroups(BitWriter& out, std::mt19937& rng, int code, int rows) {
  // Code 29 packs two rows in 7 bits; codes 19 and 22 pack three rows in 5 and 7 bits. Raw values
  // can exceed the packed range, for example 5 bits allow 32 values where three base-3 digits give
  // 27.
  int group = code == 29 ? 2 : 3;
  int bits = code == 19 ? 5 : 7;
  out.Put(uint32_t(code), 5);
  for (int row = 0; row < rows; row += group) out.Put(rng() & ((1u << bits) - 1), bits);
}

void WriteRandomColumn(BitWriter& out, std::mt19937& rng, int code, int rows) {
  // One column in four of these packed fillers gets raw groups.
  if ((code == 19 || code == 22 || code == 29) && rng() % 4 == 0) {
    WriteRawGroups(out, rng, code, rows);
    return;
  }
  int low, high;
  Alphabet(code, &low, &high);
  std::vector<int> steps(size_t(rows), 0);
  for (int& s : steps) {
    // Two draws in five leave the row at zero.
    if (rng() % 5 < 2) continue;  // zeros, often in runs, for the "two zeros" paths
    s = low + int(rng() % uint32_t(high - low + 1));
  }
  WriteColumn(out, code, steps);
}

}  // namespace

std::vector<uint8_t> RandomStream(std::mt19937& rng, const RandomStreamOptions& options) {
  const int columns = 1 << options.levels;
  uint32_t samples = options.sample_count;
  // A sample count of 0 means every value of every block: columns × rows × blocks.
  if (samples == 0) samples = uint32_t(columns) * uint32_t(options.rows) * uint32_t(options.blocks);
  BitWriter out;
  WriteHeader(out, {samples, options.channels, options.sample_rate, options.levels, options.rows});
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  for (int b = 0; b < options.blocks; ++b) {
    WriteBlockStart(out, int(rng() % uint32_t(options.max_p + 1)), rng() & 0xFFFF);
    for (int j = 0; j < columns; ++j) {
      if (options.invalid_rate > 0 && chance(rng) < options.invalid_rate) {
        out.Put(uint32_t(kInvalidCodes[rng() % 6]), 5);
        // The rest of the block's columns are not written, matching how WriteBlock stops after an
        // invalid code.
        break;
      }
      int code = kValidCodes[rng() % (sizeof(kValidCodes) / sizeof(int))];
      WriteRandomColumn(out, rng, code, options.rows);
    }
  }
  return out.bytes();
}

}  // namespace kvl::acm
