// The bytes of one item, as the platform code sees them: a window of a
// resource entry read through the host's stream functions, or a memory
// buffer in tests and tools. Positions are relative to the item's start.
#pragma once

#include <cstdint>

namespace kvl::audio {

class ByteSource {
 public:
  // Size of the item in bytes.
  virtual uint32_t Size() = 0;
  virtual uint32_t Tell() = 0;
  // True at or past the item's end.
  virtual bool AtEnd() = 0;
  // Moves to an absolute position; false when the move failed.
  virtual bool SeekTo(uint32_t position) = 0;
  // Reads at most count bytes, never past the end; returns the bytes read
  // (0 on failure).
  virtual uint32_t Read(void* buffer, uint32_t count) = 0;

 protected:
  ~ByteSource() = default;
};

}  // namespace kvl::audio
