// The body every archive format's fuzz target shares: detection, the full
// listing with and without index prefixes, and opening every listed name
// plus a few chosen ones, all on the fuzz input as the archive file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "plugins/resource/frame/archive_format.h"

namespace kvl::archive {

void FuzzArchive(const ArchiveFormat& format, const uint8_t* data, size_t size);

// Copies a seed archive into the fuzz driver's buffer.
inline size_t CopySeed(const std::vector<uint8_t>& bytes, uint8_t* out, size_t capacity) {
  size_t n = bytes.size() < capacity ? bytes.size() : capacity;
  std::memcpy(out, bytes.data(), n);
  return n;
}

}  // namespace kvl::archive
