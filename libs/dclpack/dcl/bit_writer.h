// LSB-first bit output into a small buffer that is handed to the write
// callback whenever it fills.
#pragma once

#include <cstdint>

#include "libs/dclpack/dcl/dcl.h"

namespace kvl::dcl {

class BitWriter {
 public:
  static constexpr unsigned kBufferSize = 1024;

  void Reset(WriteFn write, void* param) {
    write_ = write;
    param_ = param;
    acc_ = 0;
    count_ = 0;
    used_ = 0;
  }

  // Up to 32 bits at a time.
  void Put(uint32_t bits, unsigned count) {
    acc_ |= uint64_t(bits) << count_;
    count_ += count;
    while (count_ >= 8) {
      buffer_[used_++] = uint8_t(acc_);
      acc_ >>= 8;
      count_ -= 8;
    }
    if (used_ >= kBufferSize - 8) Flush();
  }

  // Pads the last byte with zero bits and hands everything over.
  void Finish() {
    if (count_ != 0) Put(0, 8 - count_);
    Flush();
  }

 private:
  void Flush() {
    if (used_ == 0) return;
    unsigned size = used_;
    write_(reinterpret_cast<char*>(buffer_), &size, param_);
    used_ = 0;
  }

  WriteFn write_;
  void* param_;
  uint64_t acc_;
  unsigned count_;
  unsigned used_;
  uint8_t buffer_[kBufferSize];
};

}  // namespace kvl::dcl
