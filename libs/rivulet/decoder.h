#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "libs/rivulet/bit_reader.h"
#include "libs/rivulet/byte_source.h"
#include "libs/rivulet/inverse_transform.h"
#include "libs/rivulet/step_table.h"
#include "libs/rivulet/stream_header.h"

namespace kvl::rivulet {

// Decodes one ACM stream to signed 16-bit little-endian PCM. All memory is
// allocated by Create; decoding allocates nothing. Not for use by two
// threads at once; decoders are independent of one another.
class Decoder {
 public:
  // Reads the header through `source` and allocates the buffers. Null when
  // the source has no read function, the header is not an ACM header, the
  // rows field is 0 while the stream has samples, or memory runs out.
  static std::unique_ptr<Decoder> Create(const ByteSource& source);

  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // Damaged blocks in a row after which the stream is taken to have ended.
  static constexpr int kMaxFailedBlocks = 1024;

  // Writes the next samples into `out` until byte_count / 2 samples are
  // written or the stream's sample count is reached; returns the bytes
  // written (even). An odd last byte of the buffer is left untouched. After
  // kMaxFailedBlocks damaged blocks in a row the stream ends early: what was
  // decoded is returned, and every later call returns 0.
  uint32_t Read(uint8_t* out, uint32_t byte_count);

  const StreamHeader& header() const { return header_; }

 private:
  Decoder(const ByteSource& source, uint8_t* input);
  bool ReadHeader();
  bool Allocate();
  bool DecodeBlock();
  bool StartBlock();

  StreamHeader header_;
  std::unique_ptr<uint8_t[]> input_;
  BitReader bits_;
  int columns_ = 1;
  size_t block_size_ = 0;
  uint32_t samples_left_ = 0;     // not yet decoded into a block
  uint32_t block_left_ = 0;       // of the current block, not yet delivered
  const int32_t* cursor_ = nullptr;
  int32_t* block_ = nullptr;      // calloc'd
  uint32_t* transform_storage_ = nullptr;  // calloc'd
  int16_t* step_storage_ = nullptr;        // calloc'd
  std::unique_ptr<InverseTransform> transform_;
  std::unique_ptr<StepTable> steps_;
};

}  // namespace kvl::rivulet
