// A ByteSource over bytes held in memory (tests, tools, fuzz targets).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "plugins/audio/frame/byte_source.h"

namespace kvl::audio {

class MemoryByteSource final : public ByteSource {
 public:
  explicit MemoryByteSource(std::span<const uint8_t> bytes);

  uint32_t Size() override;
  uint32_t Tell() override;
  bool AtEnd() override;
  bool SeekTo(uint32_t position) override;
  uint32_t Read(void* buffer, uint32_t count) override;

  // Makes every Read return at most this many bytes (0: no limit), so that
  // callers can be tested against short reads.
  void LimitReadsTo(uint32_t count) { read_limit_ = count; }

 private:
  std::span<const uint8_t> bytes_;
  uint32_t position_ = 0;
  uint32_t read_limit_ = 0;
};

}  // namespace kvl::audio
