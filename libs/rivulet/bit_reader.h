#pragma once

#include <cstdint>
#include <cstring>

#include "libs/rivulet/byte_source.h"

namespace kvl::rivulet {

inline constexpr uint32_t kInputBufferBytes = 512;

// Least-significant-bit-first reader over a ByteSource, buffered 512 bytes
// at a time. A source that reports the end supplies 512 zero bytes instead,
// so a truncated stream reads as zero bits forever.
//
// Bits are moved from the input buffer into a 64-bit accumulator as far as
// it holds them; the source is asked for more only when the buffer is empty
// and the bits still held do not cover the request, so the source sees the
// same calls as a reader that takes one byte at a time.
class BitReader {
 public:
  BitReader(const ByteSource& source, uint8_t* buffer) : source_(source), buffer_(buffer), next_(buffer) {}

  // Makes at least n bits (n <= 57) available to Peek.
  void Need(int n) {
    if (count_ < n) Refill(n);
  }
  uint32_t Peek(int n) const { return uint32_t(bits_) & ((uint32_t(1) << n) - 1); }
  void Skip(int n) {
    bits_ >>= n;
    count_ -= n;
  }
  uint32_t Read(int n) {
    Need(n);
    uint32_t value = Peek(n);
    Skip(n);
    return value;
  }

 private:
  void Refill(int n) {
    while (count_ <= 56) {
      if (available_ == 0) {
        if (count_ >= n) return;
        Fetch();
      }
      if (available_ >= 8) {
        uint64_t word = 0;
        for (int i = 0; i < 8; ++i) word |= uint64_t(next_[i]) << (8 * i);
        int64_t take = (64 - count_) >> 3;
        if (take < 8) word &= (uint64_t(1) << (8 * take)) - 1;
        bits_ |= word << count_;
        count_ += 8 * take;
        next_ += take;
        available_ -= uint64_t(take);
        return;
      }
      bits_ |= uint64_t(*next_++) << count_;
      count_ += 8;
      --available_;
    }
  }

  void Fetch() {
    uint32_t got = source_.read(source_.context, buffer_, kInputBufferBytes);
    if (got == 0) {
      std::memset(buffer_, 0, kInputBufferBytes);
      got = kInputBufferBytes;
    }
    next_ = buffer_;
    available_ = got < kInputBufferBytes ? got : kInputBufferBytes;
  }

  // 64-bit counters: stores of the decoder's 32-bit values cannot alias
  // them, so the hot loops keep the reader in registers.
  ByteSource source_;
  uint8_t* buffer_;
  const uint8_t* next_;
  uint64_t available_ = 0;
  uint64_t bits_ = 0;
  int64_t count_ = 0;
};

}  // namespace kvl::rivulet
