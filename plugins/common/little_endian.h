// Little-endian fields of file headers.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace kvl::common {

inline uint16_t LoadLe16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

inline uint32_t LoadLe32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline void StoreLe16(uint8_t* p, uint16_t v) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &v, 2);
  } else {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
  }
}

inline void StoreLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// Reads consecutive fields of a record that may be shorter than the fields
// asked for: a field (or the part of it) beyond the end reads as 0.
class LeFieldReader {
 public:
  explicit LeFieldReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  uint16_t U16() { return uint16_t(Field(2)); }
  uint32_t U32() { return Field(4); }
  void Skip(size_t count) { offset_ += count; }
  size_t offset() const { return offset_; }

 private:
  uint32_t Field(size_t width) {
    uint32_t v = 0;
    for (size_t i = 0; i < width; ++i) {
      size_t at = offset_ + i;
      if (at < bytes_.size()) v |= uint32_t(bytes_[at]) << (8 * i);
    }
    offset_ += width;
    return v;
  }

  std::span<const uint8_t> bytes_;
  size_t offset_ = 0;
};

}  // namespace kvl::common
