// The fixed prefix codes of the implode format and the tables built from them.
//
// Each code is given by the bit length of every symbol. Codes are assigned
// canonically (shorter codes first, then by symbol), every code bit is
// inverted, and the bits go into the stream first bit first, least
// significant bit of each byte first. `Code::bits` holds a code in stream
// order, ready to be put into an LSB-first bit accumulator.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kvl::dcl::tables {

inline constexpr unsigned kMinMatch = 2;
inline constexpr unsigned kMaxMatch = 518;
inline constexpr unsigned kEndOfStream = 519;  // the length that ends the stream
inline constexpr unsigned kShortMatchLowBits = 2;  // distance low bits of length 2
inline constexpr unsigned kMaxShortDistance = 64u << kShortMatchLowBits;

inline constexpr unsigned kLengthCodeBits = 7;    // longest length code
inline constexpr unsigned kDistanceCodeBits = 8;  // longest distance code
inline constexpr unsigned kLiteralCodeBits = 13;  // longest literal code

// Length symbol s stands for kLengthBase[s] plus kLengthExtra[s] raw bits.
inline constexpr std::array<uint16_t, 16> kLengthBase = {3,  2,  4,  5,  6,  7,   8,   9,
                                                          10, 12, 16, 24, 40, 72, 136, 264};
inline constexpr std::array<uint8_t, 16> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0,
                                                         1, 2, 3, 4, 5, 6, 7, 8};

struct Code {
  uint16_t bits = 0;   // in stream order
  uint8_t length = 0;  // in bits
};

struct DecodeEntry {
  uint8_t symbol = 0;
  uint8_t length = 0;  // 0: no code starts with these bits
};

// Bit lengths are written compactly: each byte stands for (high nibble + 1)
// symbols of bit length (low nibble).
template <size_t N, size_t M>
constexpr std::array<uint8_t, N> ExpandLengths(const std::array<uint8_t, M>& compact) {
  std::array<uint8_t, N> lengths{};
  size_t n = 0;
  for (uint8_t c : compact) {
    for (int k = 0; k <= (c >> 4); ++k) lengths[n++] = c & 15;
  }
  return lengths;
}

template <size_t M>
constexpr size_t CompactCount(const std::array<uint8_t, M>& compact) {
  size_t n = 0;
  for (uint8_t c : compact) n += (c >> 4) + 1;
  return n;
}

template <size_t N>
constexpr std::array<Code, N> AssignCodes(const std::array<uint8_t, N>& lengths) {
  std::array<Code, N> codes{};
  unsigned next = 0;  // canonical code, most significant bit first
  for (unsigned len = 1; len <= 16; ++len) {
    for (size_t s = 0; s < N; ++s) {
      if (lengths[s] != len) continue;
      unsigned stream = 0;
      for (unsigned b = 0; b < len; ++b) {
        unsigned bit = ((next >> (len - 1 - b)) & 1) ^ 1;  // first bit sent first
        stream |= bit << b;
      }
      codes[s] = {uint16_t(stream), uint8_t(len)};
      ++next;
    }
    next <<= 1;
  }
  return codes;
}

// Sum of 2^(max - length) over all symbols equals 2^max for a complete code.
template <size_t N>
constexpr bool IsComplete(const std::array<uint8_t, N>& lengths, unsigned max_bits) {
  unsigned long sum = 0;
  for (uint8_t l : lengths) {
    if (l == 0 || l > max_bits) return false;
    sum += 1ul << (max_bits - l);
  }
  return sum == (1ul << max_bits);
}

template <unsigned Bits, size_t N>
constexpr std::array<DecodeEntry, (1u << Bits)> BuildDecoder(const std::array<Code, N>& codes) {
  std::array<DecodeEntry, (1u << Bits)> table{};
  for (size_t s = 0; s < N; ++s) {
    for (unsigned high = 0; high < (1u << (Bits - codes[s].length)); ++high) {
      table[codes[s].bits | (high << codes[s].length)] = {uint8_t(s), codes[s].length};
    }
  }
  return table;
}

inline constexpr std::array<uint8_t, 6> kLengthLengthsCompact = {2, 35, 36, 53, 38, 23};
inline constexpr std::array<uint8_t, 7> kDistanceLengthsCompact = {2, 20, 53, 230, 247, 151, 248};
inline constexpr std::array<uint8_t, 98> kLiteralLengthsCompact = {
    11,  124, 8,   7,   28,  7,   188, 13,  76,  4,   10,  8,   12,  10,  12,  10,  8,   23,  8,   9,
    7,   6,   7,   8,   7,   6,   55,  8,   23,  24,  12,  11,  7,   9,   11,  12,  6,   7,   22,  5,
    7,   24,  6,   11,  9,   6,   7,   22,  7,   11,  38,  7,   9,   8,   25,  11,  8,   11,  9,   12,
    8,   12,  5,   38,  5,   38,  5,   11,  7,   5,   6,   21,  6,   10,  53,  8,   7,   24,  10,  27,
    44,  253, 253, 253, 252, 252, 252, 13,  12,  45,  12,  45,  12,  61,  12,  45,  44,  173};

static_assert(CompactCount(kLengthLengthsCompact) == 16);
static_assert(CompactCount(kDistanceLengthsCompact) == 64);
static_assert(CompactCount(kLiteralLengthsCompact) == 256);

inline constexpr auto kLengthLengths = ExpandLengths<16>(kLengthLengthsCompact);
inline constexpr auto kDistanceLengths = ExpandLengths<64>(kDistanceLengthsCompact);
inline constexpr auto kLiteralLengths = ExpandLengths<256>(kLiteralLengthsCompact);

static_assert(IsComplete(kLengthLengths, kLengthCodeBits));
static_assert(IsComplete(kDistanceLengths, kDistanceCodeBits));
static_assert(IsComplete(kLiteralLengths, kLiteralCodeBits));

inline constexpr auto kLengthCodes = AssignCodes(kLengthLengths);
inline constexpr auto kDistanceCodes = AssignCodes(kDistanceLengths);
inline constexpr auto kLiteralCodes = AssignCodes(kLiteralLengths);

inline constexpr auto kLengthDecoder = BuildDecoder<kLengthCodeBits>(kLengthCodes);
inline constexpr auto kDistanceDecoder = BuildDecoder<kDistanceCodeBits>(kDistanceCodes);
inline constexpr auto kLiteralDecoder = BuildDecoder<kLiteralCodeBits>(kLiteralCodes);

constexpr std::array<uint8_t, kEndOfStream + 1> BuildLengthSymbols() {
  std::array<uint8_t, kEndOfStream + 1> symbols{};
  for (unsigned s = 0; s < 16; ++s) {
    for (unsigned k = 0; k < (1u << kLengthExtra[s]); ++k) {
      unsigned len = kLengthBase[s] + k;
      if (len <= kEndOfStream) symbols[len] = uint8_t(s);
    }
  }
  return symbols;
}

// The length symbol of every length 2..519.
inline constexpr auto kLengthSymbol = BuildLengthSymbols();

}  // namespace kvl::dcl::tables
