/*
 * Serves reads from a growing copy of the source. A read outside the buffered range seeks to the
 * current position and refills the buffer. Skip and MoveTo only move the position, so the seek
 * happens on the next Read.
 */
#include "plugins/audio/frame/byte_reader.h"

#include <algorithm>
#include <cstring>

namespace kvl::audio {

namespace {

constexpr size_t kFirstRead = 4096;
constexpr size_t kLargestRead = 64 * 1024;

}  // namespace

ByteReader::ByteReader(ByteSource& source, uint32_t position) : source_(source), position_(position) {}

bool ByteReader::Refill() {
  // SeekTo cannot take a position at or past 32 bits, so such a position ends the reader like a
  // failed seek; ended_ stays set until MoveTo.
  if (ended_ || position_ >= 0xFFFFFFFFu || !source_.SeekTo(uint32_t(position_))) {
    ended_ = true;
    return false;
  }
  buffered_from_ = position_;
  buffer_.resize(buffer_.empty() ? kFirstRead : std::min(buffer_.size() * 2, kLargestRead));
  buffered_ = source_.Read(buffer_.data(), uint32_t(buffer_.size()));
  if (buffered_ == 0) ended_ = true;
  return buffered_ != 0;
}

size_t ByteReader::Read(uint8_t* out, size_t count) {
  size_t done = 0;
  while (done < count) {
    uint64_t offset = position_ - buffered_from_;
    // A position before the buffer, as after a backward MoveTo, also forces a refill.
    if (position_ < buffered_from_ || offset >= buffered_) {
      if (!Refill()) break;
      offset = 0;
    }
    size_t n = std::min(count - done, size_t(buffered_ - offset));
    std::memcpy(out + done, buffer_.data() + offset, n);
    done += n;
    position_ += n;
  }
  return done;
}

int ByteReader::Next() {
  uint8_t byte;
  return Read(&byte, 1) == 1 ? byte : -1;
}

bool ByteReader::Skip(uint64_t count) {
  position_ += count;
  // A position inside or just past the buffer needs no size query; otherwise the source size
  // decides, and no seek is made.
  if (position_ <= buffered_from_ + buffered_) return true;
  uint32_t size = source_.Size();
  return position_ <= size;
}

void ByteReader::MoveTo(uint64_t position) {
  position_ = position;
  ended_ = false;
}

}  // namespace kvl::audio
