// The implode input window, its hash chains over three-byte prefixes and a
// table of the latest position of every byte pair.
//
// The window keeps up to kHistory bytes already coded before the current
// position plus the lookahead. Chains link every position to the previous
// position whose first three bytes hash alike; links are kept for the last
// kHistory positions only, indexed by position modulo kHistory, so the
// window always slides by exactly kHistory. Matches of two bytes, which the
// format allows only at short distances, come from the pair table.
#pragma once

#include <cstdint>
#include <cstring>

#include "libs/dclpack/dcl/code_tables.h"

namespace kvl::dcl {

class MatchWindow {
 public:
  static constexpr unsigned kHistory = 4096;  // the largest dictionary
  static constexpr unsigned kLookahead = tables::kMaxMatch + 2;  // a match at pos + 1
  static constexpr unsigned kSize = 2 * kHistory + kLookahead;
  static constexpr unsigned kHashBits = 12;
  static constexpr unsigned kPairBits = 12;
  static constexpr uint16_t kNone = 0xFFFF;

  struct Match {
    unsigned length = 0;  // 0: none
    unsigned distance = 0;
  };

  void Reset(unsigned dict_size) {
    dict_size_ = dict_size;
    pos_ = fill_ = 0;
    eof_ = false;
    std::memset(head_, 0xFF, sizeof head_);
    std::memset(pair_, 0xFF, sizeof pair_);
    std::memset(prev_, 0xFF, sizeof prev_);
  }

  // Brings the lookahead up to kLookahead bytes unless the input ends.
  template <typename ReadMore>
  void Refill(ReadMore&& read_more) {
    if (eof_ || fill_ - pos_ >= kLookahead) return;
    if (pos_ >= 2 * kHistory) Slide();
    while (!eof_ && fill_ < kSize) {
      unsigned got = read_more(bytes_ + fill_, kSize - fill_);
      if (got == 0) eof_ = true;
      fill_ += got;
    }
  }

  unsigned pos() const { return pos_; }
  unsigned Available() const { return fill_ - pos_; }
  uint8_t At(unsigned p) const { return bytes_[p]; }
  void Advance(unsigned n) { pos_ += n; }

  // The longest earlier match for the bytes at p (searched before p is
  // inserted) among the first max_chain candidates, or the first one of at
  // least nice_length bytes; length-2 matches only within kMaxShortDistance.
  Match Find(unsigned p, unsigned max_chain, unsigned nice_length) const {
    unsigned limit = fill_ - p;
    if (limit > tables::kMaxMatch) limit = tables::kMaxMatch;
    if (limit < tables::kMinMatch) return {};
    unsigned oldest = p > dict_size_ ? p - dict_size_ : 0;
    if (limit == tables::kMinMatch) return FindPair(p, oldest);
    const uint8_t* here = bytes_ + p;
    Match best;
    unsigned best_len = 2;
    unsigned chain = max_chain;
    for (unsigned cand = head_[Hash(p)]; cand != kNone && cand >= oldest && chain-- != 0;
         cand = prev_[cand % kHistory]) {
      const uint8_t* there = bytes_ + cand;
      if (there[best_len] != here[best_len] || there[0] != here[0] || there[1] != here[1] ||
          there[2] != here[2]) {
        continue;
      }
      unsigned len = CommonLength(there, here, limit);
      if (len > best_len) {
        best_len = len;
        best = {len, p - cand};
        if (len == limit || len >= nice_length) break;
      }
    }
    return best.length != 0 ? best : FindPair(p, oldest);
  }

  void Insert(unsigned p) {
    if (p + 1 >= fill_) return;
    pair_[PairHash(p)] = uint16_t(p);
    if (p + 2 >= fill_) return;
    unsigned h = Hash(p);
    prev_[p % kHistory] = head_[h];
    head_[h] = uint16_t(p);
  }

 private:
  // Compares eight bytes at a time; the window's padding keeps the reads
  // inside it, and bytes past `limit` do not count.
  static unsigned CommonLength(const uint8_t* a, const uint8_t* b, unsigned limit) {
    unsigned len = 2;
    while (len < limit) {
      uint64_t x, y;
      std::memcpy(&x, a + len, 8);
      std::memcpy(&y, b + len, 8);
      if (uint64_t diff = x ^ y; diff != 0) {
        len += unsigned(__builtin_ctzll(diff)) / 8;  // little-endian: the first differing byte
        break;
      }
      len += 8;
    }
    return len < limit ? len : limit;
  }

  Match FindPair(unsigned p, unsigned oldest) const {
    unsigned cand = pair_[PairHash(p)];
    if (cand == kNone || cand < oldest || p - cand > tables::kMaxShortDistance) return {};
    if (bytes_[cand] != bytes_[p] || bytes_[cand + 1] != bytes_[p + 1]) return {};
    return {2, p - cand};
  }

  unsigned Hash(unsigned p) const {
    uint32_t prefix = uint32_t(bytes_[p]) << 16 | uint32_t(bytes_[p + 1]) << 8 | bytes_[p + 2];
    return (prefix * 0x9E3779B1u) >> (32 - kHashBits);
  }

  unsigned PairHash(unsigned p) const {
    uint32_t pair = uint32_t(bytes_[p]) << 8 | bytes_[p + 1];
    return (pair * 0x9E3779B1u) >> (32 - kPairBits);
  }

  static uint16_t Shifted(uint16_t link) { return link == kNone || link < kHistory ? kNone : link - kHistory; }

  void Slide() {
    std::memmove(bytes_, bytes_ + kHistory, fill_ - kHistory);
    fill_ -= kHistory;
    pos_ -= kHistory;
    for (auto& h : head_) h = Shifted(h);
    for (auto& h : pair_) h = Shifted(h);
    for (auto& p : prev_) p = Shifted(p);
  }

  unsigned dict_size_;
  unsigned pos_;
  unsigned fill_;
  bool eof_;
  uint16_t head_[1u << kHashBits];
  uint16_t pair_[1u << kPairBits];
  uint16_t prev_[kHistory];
  uint8_t bytes_[kSize + 8];
};

}  // namespace kvl::dcl
