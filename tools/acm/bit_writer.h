#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvl::acm {

// Writes values least significant bit first, the order the ACM decoder
// reads them in.
class BitWriter {
 public:
  void Put(uint32_t value, int bits);  // bits 0 ... 32
  size_t bit_count() const { return bit_count_; }
  // The bytes written so far, the last one padded with zero bits.
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t bit_count_ = 0;
};

}  // namespace kvl::acm
