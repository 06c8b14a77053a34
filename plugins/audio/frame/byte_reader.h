// Sequential reading of an item through a buffer, for parsers that walk
// many small fields (tag lists, table searches, chains of block headers):
// one source read per buffer instead of a seek and a read per field. The
// first read takes 4 KB; each further one twice the last, up to 64 KB, so
// that a short look stays cheap and a long walk makes few reads.
// Platform-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "plugins/audio/frame/byte_source.h"

namespace kvl::audio {

class ByteReader {
 public:
  // Reads `source` from `position` on.
  ByteReader(ByteSource& source, uint32_t position);

  // The item position of the next byte.
  uint64_t Position() const { return position_; }
  // Copies up to `count` bytes; returns how many there were (fewer only at
  // the end of the item or on a failed read).
  size_t Read(uint8_t* out, size_t count);
  // One byte, or -1 at the end.
  int Next();
  // Moves forward by `count` bytes; false when that passes the end.
  bool Skip(uint64_t count);
  // Moves to an item position (forward or back); the next read starts there.
  void MoveTo(uint64_t position);

 private:
  bool Refill();

  ByteSource& source_;
  uint64_t position_;
  uint64_t buffered_from_ = 0;  // item position of buffer_[0]
  size_t buffered_ = 0;
  bool ended_ = false;
  std::vector<uint8_t> buffer_;
};

}  // namespace kvl::audio
