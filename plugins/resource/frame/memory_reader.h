// An archive held in memory, for tests, fuzz targets and benchmarks.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "plugins/resource/frame/archive_format.h"

namespace kvl::archive {

// Reads from bytes the caller keeps; nothing is copied, so the bytes must outlive the reader.
class MemoryReader : public ByteReader {
 public:
  MemoryReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // Keeps a pointer into the vector, so resizing it afterwards leaves the reader pointing at freed
  // memory.
  explicit MemoryReader(const std::vector<uint8_t>& bytes) : MemoryReader(bytes.data(), bytes.size()) {}

  size_t ReadAt(uint64_t offset, void* buffer, size_t count) override {
    if (offset >= size_) return 0;
    // Reads are clipped to the end: with size 10, offset 8 and count 5, two bytes are copied.
    size_t n = static_cast<size_t>(std::min<uint64_t>(count, size_ - offset));
    if (n != 0) std::memcpy(buffer, data_ + offset, n);
    return n;
  }
  uint64_t Size() override { return size_; }

 private:
  const uint8_t* data_;
  size_t size_;
};

}  // namespace kvl::archive
