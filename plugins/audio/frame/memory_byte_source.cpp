/*
 * Serves reads from a span of bytes with a position that SeekTo may set anywhere, even past the
 * end, and an optional limit per read to simulate short reads.
 */
#include "plugins/audio/frame/memory_byte_source.h"

#include <algorithm>
#include <cstring>

namespace kvl::audio {

MemoryByteSource::MemoryByteSource(std::span<const uint8_t> bytes)
    : bytes_(bytes.first(std::min<size_t>(bytes.size(), UINT32_MAX))) {}

uint32_t MemoryByteSource::Size() { return uint32_t(bytes_.size()); }

uint32_t MemoryByteSource::Tell() { return position_; }

bool MemoryByteSource::AtEnd() { return position_ >= bytes_.size(); }

bool MemoryByteSource::SeekTo(uint32_t position) {
  position_ = position;
  return true;
}

uint32_t MemoryByteSource::Read(void* buffer, uint32_t count) {
  // A seek past the end succeeds; reads there return 0 instead of failing.
  if (position_ >= bytes_.size()) return 0;
  uint32_t n = std::min<uint32_t>(count, uint32_t(bytes_.size()) - position_);
  // Example: a limit of 3 with count 10 and 8 bytes left returns 3.
  if (read_limit_ != 0) n = std::min(n, read_limit_);
  if (n != 0) std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += n;
  return n;
}

}  // namespace kvl::audio
