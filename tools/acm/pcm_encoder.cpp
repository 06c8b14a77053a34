#include "tools/acm/pcm_encoder.h"

#include <algorithm>
#include <cmath>

#include "tools/acm/stream_writer.h"

namespace kvl::acm {
namespace {

// The decoder's pair step turns (x, y) pairs of one column into
//   a_t = x_{t-1} + 2 y_{t-1} + x_t,  b_t = 2 x_t - y_{t-1} - y_t.
// Solving for x and y gives x = ((1+D) a + 2D b) / (1 + 6D + D^2) and
// y = (2a - (1+D) b) / (1 + 6D + D^2) (D: one pair back). The denominator
// is split into a stable forward and a stable backward recursion.
void SolveDenominator(std::vector<double>& v) {
  const double a = 3.0 - 2.0 * std::sqrt(2.0);
  double previous = 0;
  for (double& g : v) {
    g -= a * previous;
    previous = g;
  }
  // x_t = a (g_{t+1} - x_{t+1}), taking both as 0 past the end.
  double next_g = 0;
  double next_x = 0;
  for (size_t t = v.size(); t-- > 0;) {
    double g = v[t];
    v[t] = a * (next_g - next_x);
    next_g = g;
    next_x = v[t];
  }
}

// Undoes one pass of width s over the whole signal: column j is the
// sequence at offsets j, j + s, j + 2s, ...
void AnalysePass(std::vector<double>& z, size_t s) {
  size_t pairs = z.size() / s / 2;
  std::vector<double> x(pairs), y(pairs);
  for (size_t j = 0; j < s; ++j) {
    double pa = 0, pb = 0;
    for (size_t t = 0; t < pairs; ++t) {
      double a = z[j + 2 * t * s];
      double b = z[j + (2 * t + 1) * s];
      x[t] = a + pa + 2 * pb;
      y[t] = 2 * a - b - pb;
      pa = a;
      pb = b;
    }
    SolveDenominator(x);
    SolveDenominator(y);
    for (size_t t = 0; t < pairs; ++t) {
      z[j + 2 * t * s] = x[t];
      z[j + (2 * t + 1) * s] = y[t];
    }
  }
}

// The values the fillers must produce so that the decoder's transform
// gives `target` (in block memory order, the whole stream).
void InvertTransform(std::vector<double>& z, int levels) {
  if (levels == 0) return;
  size_t columns = size_t(1) << levels;
  for (size_t s = 1; s <= columns / 4; s *= 2) AnalysePass(z, s);
  for (size_t i = 0; i < z.size(); i += columns / 2) z[i] -= 1;
  AnalysePass(z, columns / 2);
}

int SmallestP(const std::vector<int>& steps) {
  int p = 0;
  for (int step : steps) {
    while (p < 15 && (step < -(1 << p) || step >= (1 << p))) ++p;
  }
  return p;
}

}  // namespace

std::vector<uint8_t> EncodePcm(std::span<const int16_t> samples, const EncoderOptions& options) {
  const int columns = 1 << options.levels;
  const size_t block_size = size_t(columns) * size_t(options.rows);
  const size_t blocks = (samples.size() + block_size - 1) / block_size;
  std::vector<double> z(blocks * block_size, 0.0);
  // The decoder delivers value >> levels: aim at the middle of that range.
  const double scale = double(1 << options.levels);
  for (size_t i = 0; i < samples.size(); ++i) z[i] = samples[i] * scale + scale / 2;
  InvertTransform(z, options.levels);

  BitWriter out;
  WriteHeader(out, {uint32_t(samples.size()), options.channels, options.sample_rate, options.levels, options.rows});
  const int v = int(options.quantizer);
  const int limit = 32767 / v;
  BlockSpec block;
  block.v = uint32_t(v);
  block.steps.resize(block_size);
  block.codes.resize(size_t(columns));
  std::vector<int> column(size_t(options.rows));
  for (size_t b = 0; b < blocks; ++b) {
    for (size_t i = 0; i < block_size; ++i) {
      long step = std::lround(z[b * block_size + i] / v);
      block.steps[i] = int(std::clamp<long>(step, -limit, limit));
    }
    block.p = SmallestP(block.steps);
    for (int j = 0; j < columns; ++j) {
      for (int row = 0; row < options.rows; ++row) column[size_t(row)] = block.steps[size_t(row) * columns + j];
      int code = CheapestCode(column, options.allowed_codes);
      block.codes[size_t(j)] = code < 0 ? 16 : code;
    }
    WriteBlock(out, block, columns, options.rows);
  }
  return out.bytes();
}

}  // namespace kvl::acm
