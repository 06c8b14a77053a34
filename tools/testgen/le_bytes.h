// Little-endian fields appended to a file being written.
#pragma once

#include <cstdint>
#include <vector>

namespace kvl::testgen {

inline void AppendLe16(std::vector<uint8_t>& bytes, uint16_t value) {
  bytes.push_back(uint8_t(value));
  bytes.push_back(uint8_t(value >> 8));
}

inline void AppendLe32(std::vector<uint8_t>& bytes, uint32_t value) {
  AppendLe16(bytes, uint16_t(value));
  AppendLe16(bytes, uint16_t(value >> 16));
}

}  // namespace kvl::testgen
