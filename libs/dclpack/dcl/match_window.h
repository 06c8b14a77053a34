// The implode input window and its hash chains over byte pairs.
//
// The window keeps up to kHistory bytes already coded before the current
// position plus the lookahead. Chains link every position to the previous
// position whose first two bytes hash alike; links are kept for the last
// kHistory positions only, indexed by position modulo kHistory, so the
// window always slides by exactly kHistory.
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
  static constexpr unsigned kHashBits = 13;
  static constexpr uint16_t kNone = 0xFFFF;

  struct Match {
    unsigned length = 0;  // 0: none
    unsigned distance = 0;
  };

  void Reset(unsigned dict_size, unsigned max_chain) {
    dict_size_ = dict_size;
    max_chain_ = max_chain;
    pos_ = fill_ = 0;
    eof_ = false;
    std::memset(head_, 0xFF, sizeof head_);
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
  // inserted); length-2 matches only within kMaxShortDistance.
  Match Find(unsigned p) const {
    Match best;
    unsigned limit = fill_ - p;
    if (limit > tables::kMaxMatch) limit = tables::kMaxMatch;
    if (limit < tables::kMinMatch) return best;
    unsigned oldest = p > dict_size_ ? p - dict_size_ : 0;
    const uint8_t* here = bytes_ + p;
    unsigned best_len = 1;
    unsigned chain = max_chain_;
    for (unsigned cand = head_[Hash(p)]; cand != kNone && cand >= oldest && chain-- != 0;
         cand = prev_[cand % kHistory]) {
      const uint8_t* there = bytes_ + cand;
      if (there[best_len] != here[best_len] || there[0] != here[0] || there[1] != here[1]) continue;
      unsigned len = 2;
      while (len < limit && there[len] == here[len]) ++len;
      if (len == 2 && p - cand > tables::kMaxShortDistance) continue;
      if (len > best_len) {
        best_len = len;
        best = {len, p - cand};
        if (len == limit) break;
      }
    }
    return best;
  }

  void Insert(unsigned p) {
    if (p + 1 >= fill_) return;
    unsigned h = Hash(p);
    prev_[p % kHistory] = head_[h];
    head_[h] = uint16_t(p);
  }

 private:
  unsigned Hash(unsigned p) const {
    uint32_t pair = uint32_t(bytes_[p]) << 8 | bytes_[p + 1];
    return (pair * 0x9E3779B1u) >> (32 - kHashBits);
  }

  static uint16_t Shifted(uint16_t link) { return link == kNone || link < kHistory ? kNone : link - kHistory; }

  void Slide() {
    std::memmove(bytes_, bytes_ + kHistory, fill_ - kHistory);
    fill_ -= kHistory;
    pos_ -= kHistory;
    for (auto& h : head_) h = Shifted(h);
    for (auto& p : prev_) p = Shifted(p);
  }

  unsigned dict_size_;
  unsigned max_chain_;
  unsigned pos_;
  unsigned fill_;
  bool eof_;
  uint16_t head_[1u << kHashBits];
  uint16_t prev_[kHistory];
  uint8_t bytes_[kSize];
};

}  // namespace kvl::dcl
