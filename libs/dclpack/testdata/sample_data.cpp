/*
 * Builds deterministic test inputs from a seeded mt19937, reducing raw draws with % rather than
 * with library distributions, so a seed fixes every choice. Text strings random words into
 * capitalized sentences. GameData appends stretches of different kinds, each chosen and sized by
 * the next draws, until the target size is reached, then trims. Random keeps the low byte of each
 * draw. The helpers share the caller's generator, so the order of the draws decides the bytes.
 */
#include "libs/dclpack/testdata/sample_data.h"

#include <cmath>
#include <random>
#include <string>

namespace kvl::dcl::sample {
namespace {

const char* const kWords[] = {
    "the",    "sound",  "of",     "music",   "game",   "file",   "and",    "a",      "to",      "in",
    "player", "level",  "door",   "opens",   "slowly", "while",  "engine", "hums",   "quiet",   "voice",
    "is",     "that",   "for",    "with",    "archive", "member", "sample", "rate",  "channel", "loop",
    "when",   "it",     "was",    "then",    "into",   "dark",   "room",   "you",    "hear",    "steps"};

void AppendTone(std::vector<uint8_t>& out, size_t n, std::mt19937& rng, bool wide) {
  double freq = 0.01 + (rng() % 100) / 1000.0;
  for (size_t i = 0; i < n; ++i) {
    // The amplitude runs from 0.6 to 0.6875, so wide samples stay within about ±8290 and narrow
    // ones within 59 to 197.
    double v = std::sin(double(i) * freq) * (0.6 + 0.1 * ((rng() % 8) / 8.0));
    int noise = int(rng() % 3) - 1;
    if (wide) {
      auto s = int16_t(v * 12000 + noise * 40);
      out.push_back(uint8_t(s));
      // Wide samples go out low byte first.
      out.push_back(uint8_t(uint16_t(s) >> 8));
    } else {
      out.push_back(uint8_t(128 + int(v * 100) + noise));
    }
  }
}

void AppendSprite(std::vector<uint8_t>& out, size_t n, std::mt19937& rng) {
  const unsigned width = 32;
  uint8_t palette[4] = {0, uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
  std::vector<uint8_t> row(width);
  for (size_t i = 0; i < n; ++i) {
    if (i % width == 0 && rng() % 3 == 0) {
      // Half the pixels are forced to 0 and the rest pick any palette entry, so about 5/8 are 0. A
      // row is redrawn at one row start in three and otherwise repeats; the first row starts as
      // all zeros.
      for (auto& b : row) b = palette[(rng() % 6) < 3 ? 0 : rng() % 4];
    }
    out.push_back(row[i % width]);
  }
}

void AppendRecords(std::vector<uint8_t>& out, size_t n, std::mt19937& rng) {
  uint32_t offset = rng() % 50000;
  while (n >= 16) {
    uint32_t len = 100 + rng() % 4000;
    const uint32_t fields[4] = {offset, len, 22050, uint32_t(rng() % 4)};
    for (uint32_t f : fields) {
      for (int b = 0; b < 4; ++b) out.push_back(uint8_t(f >> (8 * b)));
    }
    offset += len;
    n -= 16;
  }
  // Writes n bytes in all: n = 1000 gives 62 sixteen-byte records followed by 8 zero bytes.
  out.insert(out.end(), n, 0);
}

}  // namespace

std::vector<uint8_t> Text(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string text;
  bool sentence_start = true;
  while (text.size() < size) {
    std::string word = kWords[rng() % std::size(kWords)];
    // Every word in kWords starts with a lowercase letter, so this shift gives its capital.
    if (sentence_start) word[0] = char(word[0] - 'a' + 'A');
    text += word;
    sentence_start = rng() % 9 == 0;
    if (sentence_start) text += rng() % 4 == 0 ? ".\r\n" : ". ";
    else text += rng() % 12 == 0 ? ", " : " ";
  }
  return {text.begin(), text.begin() + size};
}

std::vector<uint8_t> GameData(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> out;
  // Each stretch adds at most 4351 bytes, so the vector never grows past this reservation.
  out.reserve(size + 8192);
  while (out.size() < size) {
    size_t n = 256 + rng() % 4096;
    switch (rng() % 5) {
      case 0: AppendTone(out, n, rng, false); break;
      case 1: AppendTone(out, n / 2, rng, true); break;
      case 2: AppendSprite(out, n, rng); break;
      case 3: AppendRecords(out, n / 4, rng); break;
      default: out.insert(out.end(), n / 8, 0); break;
    }
  }
  // Trims the overshoot of the last stretch, which may cut it mid-pattern.
  out.resize(size);
  return out;
}

std::vector<uint8_t> Random(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> out(size);
  for (auto& b : out) b = uint8_t(rng());
  return out;
}

}  // namespace kvl::dcl::sample
