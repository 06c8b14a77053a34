#include "libs/rivulet/decoder.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#include "libs/rivulet/column_fillers.h"

namespace kvl::rivulet {

static_assert(std::endian::native == std::endian::little, "PCM is written in host order");

std::unique_ptr<Decoder> Decoder::Create(const ByteSource& source) {
  if (source.read == nullptr) return nullptr;
  std::unique_ptr<uint8_t[]> input(new (std::nothrow) uint8_t[kInputBufferBytes]);
  if (!input) return nullptr;
  std::unique_ptr<Decoder> decoder(new (std::nothrow) Decoder(source, input.get()));
  if (!decoder) return nullptr;
  decoder->input_ = std::move(input);
  if (!decoder->ReadHeader() || !decoder->Allocate()) return nullptr;
  return decoder;
}

Decoder::Decoder(const ByteSource& source, uint8_t* input) : bits_(source, input) {}

Decoder::~Decoder() {
  std::free(block_);
  std::free(transform_storage_);
  std::free(step_storage_);
}

bool Decoder::ReadHeader() {
  uint8_t bytes[kHeaderBytes];
  for (uint8_t& b : bytes) b = uint8_t(bits_.Read(8));
  if (!ParseHeader(bytes, &header_)) return false;
  // A stream with samples but no rows per block could never deliver one.
  if (header_.rows == 0 && header_.sample_count != 0) return false;
  return true;
}

bool Decoder::Allocate() {
  columns_ = 1 << header_.levels;
  block_size_ = size_t(columns_) * size_t(header_.rows);
  size_t transform_words = InverseTransform::StorageWords(header_.levels);
  // calloc reports failure as null, and a huge zeroed block costs nothing
  // until it is written.
  block_ = static_cast<int32_t*>(std::calloc(block_size_ + 1, sizeof(int32_t)));
  transform_storage_ = static_cast<uint32_t*>(std::calloc(transform_words + 1, sizeof(uint32_t)));
  step_storage_ = static_cast<int16_t*>(std::calloc(65536, sizeof(int16_t)));
  if (!block_ || !transform_storage_ || !step_storage_) return false;
  transform_.reset(new (std::nothrow) InverseTransform(header_.levels, transform_storage_));
  steps_.reset(new (std::nothrow) StepTable(step_storage_));
  if (!transform_ || !steps_) return false;
  samples_left_ = header_.sample_count;
  return true;
}

bool Decoder::DecodeBlock() {
  int p = int(bits_.Read(4));
  uint32_t v = bits_.Read(16);
  steps_->Build(p, v);
  ColumnTarget column{block_, columns_, header_.rows, steps_->middle()};
  for (int j = 0; j < columns_; ++j, ++column.first) {
    int code = int(bits_.Read(5));
    if (!kColumnFillers[code](bits_, column, code)) return false;
  }
  transform_->Run(block_, header_.rows);
  return true;
}

// Decodes blocks until one succeeds (a damaged block is skipped and the
// next block header read from where it stopped) and sets up its delivery.
// A source that delivers nothing but damaged blocks would keep this loop
// going forever: after kMaxFailedBlocks failures in a row the stream ends
// where it is, and false tells so.
bool Decoder::StartBlock() {
  int failed = 0;
  while (!DecodeBlock()) {
    if (++failed == kMaxFailedBlocks) {
      samples_left_ = 0;
      block_left_ = 0;
      return false;
    }
  }
  block_left_ = samples_left_ < block_size_ ? samples_left_ : uint32_t(block_size_);
  samples_left_ -= block_left_;
  cursor_ = block_;
  return true;
}

uint32_t Decoder::Read(uint8_t* out, uint32_t byte_count) {
  if (out == nullptr) return 0;
  const uint32_t wanted = byte_count / 2;
  const int shift = header_.levels;
  uint32_t done = 0;
  while (done < wanted) {
    if (block_left_ == 0) {
      if (samples_left_ == 0 || !StartBlock()) break;
    }
    uint32_t n = wanted - done < block_left_ ? wanted - done : block_left_;
    uint8_t* dest = out + 2 * size_t(done);
    for (uint32_t i = 0; i < n; ++i) {
      int16_t sample = int16_t(cursor_[i] >> shift);  // low 16 bits, no clipping
      std::memcpy(dest + 2 * size_t(i), &sample, 2);  // little-endian hosts only
    }
    cursor_ += n;
    block_left_ -= n;
    done += n;
  }
  return 2 * done;
}

}  // namespace kvl::rivulet
