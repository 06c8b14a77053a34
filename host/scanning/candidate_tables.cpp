/*
 * Chooses, for each ID string, the window of up to three bytes that scores lowest by
 * ByteCommonness, then packs the windows into the shuffle tables and the bucket lists.
 * BuildCandidateFilter scores each window with ByteCommonness and sorts the windows from least to
 * most selective. It then gives each window a bucket bit, sets that bit in the nibble tables for
 * every slot, and finally derives the per-byte table from the nibble tables.
 */
#include "host/scanning/candidate_tables.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace kvl::scan {

uint32_t ByteCommonness(uint8_t value) {
  // English letters from the most to the least frequent.
  static const char kLetters[] = "etaoinshrdlcumwfgypbvkjxqz";
  if (value == 0) return 255;
  if (value == ' ') return 240;
  if (value == 0xFF) return 230;
  if (value == '\n' || value == '\r' || value == '\t') return 180;
  // The rank falls by three per place in kLetters: 'e' gives 220 and 'z' gives 220 - 3 * 25 = 145.
  // Capitals start at 150 and fall by two per place.
  if (value >= 'a' && value <= 'z') return 220 - 3 * static_cast<uint32_t>(std::strchr(kLetters, value) - kLetters);
  if (value >= 'A' && value <= 'Z') {
    return 150 - 2 * static_cast<uint32_t>(std::strchr(kLetters, value - 'A' + 'a') - kLetters);
  }
  if (value >= '0' && value <= '9') return 140;
  if (value == '.' || value == ',') return 170;
  if (value < 0x20) return 130;  // small numbers in binary records
  if (value < 0x80) return 90;   // other punctuation
  return 60;
}

FilterWindow RarestWindow(const uint8_t* bytes, uint32_t length) {
  uint32_t width = std::min<uint32_t>(length, CandidateTables::kSlots);
  FilterWindow best{0, width};
  uint32_t bestScore = UINT32_MAX;
  for (uint32_t offset = 0; offset + width <= length; ++offset) {
    uint32_t score = 0;
    for (uint32_t k = 0; k < width; ++k) score += ByteCommonness(bytes[offset + k]);
    // Strict < keeps the first offset on ties. A 2-byte string has width 2 and only offset 0, and
    // a 5-byte string tries offsets 0, 1 and 2.
    if (score < bestScore) {
      bestScore = score;
      best.offset = offset;
    }
  }
  return best;
}

namespace {

void AddWindow(CandidateTables& t, unsigned bucket, const uint8_t* window, uint32_t width) {
  uint8_t bit = static_cast<uint8_t>(1u << bucket);
  for (uint32_t k = 0; k < CandidateTables::kSlots; ++k) {
    if (k < width) {
      t.lowNibble[k][window[k] & 15] |= bit;
      t.highNibble[k][window[k] >> 4] |= bit;
    } else {
      // A narrower window accepts anything in the slots it does not use.
      for (int n = 0; n < 16; ++n) {
        t.lowNibble[k][n] |= bit;
        t.highNibble[k][n] |= bit;
      }
    }
  }
}

}  // namespace

void BuildCandidateFilter(const std::vector<const uint8_t*>& bytes, const std::vector<uint32_t>& lengths,
                          CandidateFilter& filter) {
  // The tables are cleared first because AddWindow only ORs bits in.
  std::memset(&filter.tables, 0, sizeof filter.tables);
  for (auto& bucket : filter.buckets) bucket.clear();
  struct Entry {
    uint32_t pattern;
    FilterWindow window;
    uint32_t score;
  };
  std::vector<Entry> entries;
  for (uint32_t i = 0; i < bytes.size(); ++i) {
    // Such strings get no entry, so they land in no bucket and set no table bit.
    if (bytes[i] == nullptr || lengths[i] < 2) continue;
    FilterWindow w = RarestWindow(bytes[i], lengths[i]);
    uint32_t score = 0;
    for (uint32_t k = 0; k < w.width; ++k) score += ByteCommonness(bytes[i][w.offset + k]);
    entries.push_back({i, w, score});
  }
  // The least selective windows (narrow, common bytes) get buckets of their
  // own; the most selective ones share, where a merged table lets through
  // the fewest extra positions.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.window.width != b.window.width) return a.window.width < b.window.width;
    return a.score > b.score;
  });
  for (size_t j = 0; j < entries.size(); ++j) {
    size_t shared = (j - kCandidateBuckets) % kCandidateBuckets;
    // The first eight entries take buckets 0 to 7 alone. Later entries wrap downward from bucket
    // 7: entry 8 goes to bucket 7, entry 15 to bucket 0 and entry 16 to bucket 7 again. This puts
    // the most selective windows together.
    unsigned bucket = unsigned(j < kCandidateBuckets ? j : kCandidateBuckets - 1 - shared);
    const Entry& e = entries[j];
    const uint8_t* window = bytes[e.pattern] + e.window.offset;
    AddWindow(filter.tables, bucket, window, e.window.width);
    filter.buckets[bucket].push_back({e.pattern, e.window.offset});
  }
  CandidateTables& t = filter.tables;
  for (int k = 0; k < CandidateTables::kSlots; ++k) {
    // A byte passes slot k only if both of its nibbles carry the bucket bit. With two strings in
    // one bucket, a byte that takes its low nibble from one string and its high nibble from the
    // other also passes, and the comparison of the strings rejects that position later.
    for (int b = 0; b < 256; ++b) t.byte[k][b] = t.lowNibble[k][b & 15] & t.highNibble[k][b >> 4];
  }
}

}  // namespace kvl::scan
