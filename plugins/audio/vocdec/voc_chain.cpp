#include "plugins/audio/vocdec/voc_chain.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "plugins/audio/frame/byte_reader.h"
#include "plugins/common/little_endian.h"
#include "plugins/common/mul_div.h"

namespace kvl::vocdec {
namespace {

// Times saturate at the longest time a caller can take.
constexpr uint32_t kLargestTime = common::kMulDivMax;

// Bytes after the fixed fields of a body; a body too short for them has
// no samples.
uint32_t SamplesAfter(uint32_t body_size, uint32_t fixed) { return body_size > fixed ? body_size - fixed : 0; }

uint32_t TimeOf(uint32_t bytes, uint32_t rate, uint16_t frame_size) {
  if (rate == 0 || frame_size == 0) return 0;
  uint32_t ms = common::MulDivRound(1000, bytes, uint64_t(rate) * frame_size);
  return ms == common::kUnknown ? kLargestTime : ms;
}

uint32_t AddTime(uint32_t total, uint32_t ms) { return ms > kLargestTime - total ? kLargestTime : total + ms; }

// Reads `count` fixed body bytes and returns to the body's start.
bool ReadFixed(audio::ByteReader& reader, uint32_t body, uint8_t* bytes, uint32_t count) {
  size_t got = reader.Read(bytes, count);
  reader.MoveTo(body);
  return got == count;
}

class BlockAppender {
 public:
  explicit BlockAppender(VocBlockList* list) : list_(list) {}
  bool Append(const VocBlock& block) {
    if (list_ == nullptr) return true;
    if (list_->count == capacity_) {
      uint32_t grown = capacity_ == 0 ? 16 : capacity_ * 2;
      if (grown <= capacity_ || grown > 0x7FFFFFFFu / sizeof(VocBlock)) return false;
      void* more = std::realloc(list_->blocks, size_t(grown) * sizeof(VocBlock));
      if (more == nullptr) return false;
      list_->blocks = static_cast<VocBlock*>(more);
      capacity_ = grown;
    }
    list_->blocks[list_->count++] = block;
    return true;
  }
  // Gives the silence blocks before the first sound that sound's frame
  // size, which seeking into them uses.
  void SetLeadingFrameSize(uint16_t frame_size) {
    if (list_ == nullptr) return;
    for (uint32_t i = 0; i < list_->count; ++i) {
      if (list_->blocks[i].type == kVocSilence) list_->blocks[i].frame_size = frame_size;
    }
  }

 private:
  VocBlockList* list_;
  uint32_t capacity_ = 0;
};

// The chain walk of ReadVocChain, keeping the rate and frame size of the
// sound in effect. The headers are read through a buffer: a chain of small
// blocks would otherwise cost a seek and a read per block.
class ChainReader {
 public:
  ChainReader(audio::ByteSource& source, uint32_t first, VocSummary& summary, VocBlockList* list)
      : reader_(source, first), size_(source.Size()), summary_(summary), blocks_(list) {}

  VocChainError Run() {
    while (reader_.Position() < size_) {
      uint8_t head[4];
      size_t got = reader_.Read(head, 4);
      if (got == 0 || head[0] == kVocTerminator || got < 4) break;
      // Some writers give the last sound block a size short of its samples,
      // so the chain runs into sample bytes: after sound has been found, an
      // unknown type ends the chain there.
      if (head[0] > kVocNewSound && have_sound_) break;
      uint32_t body = uint32_t(reader_.Position());
      uint32_t body_size = head[1] | (head[2] << 8) | (head[3] << 16);
      VocChainError error = Block(head[0], body, body_size);
      if (error != kVocChainOk) return error;
      uint64_t next = uint64_t(body) + body_size;
      if (next >= size_) break;
      reader_.MoveTo(next);
    }
    return have_sound_ ? kVocChainOk : kVocNoSoundBlock;
  }

 private:
  VocChainError Block(uint8_t type, uint32_t body, uint32_t body_size) {
    uint8_t fixed[12];
    uint32_t time = 0;
    switch (type) {
      case kVocSound: {
        if (!ReadFixed(reader_, body, fixed, 2)) return kVocIncorrect;
        rate_ = VocRateOf(fixed[0]);
        frame_size_ = fixed[1] == 0 ? 1 : 0;
        if (!have_sound_) First(rate_, 1, 8, fixed[1], frame_size_);
        time = TimeOf(SamplesAfter(body_size, 2), rate_, frame_size_);
        break;
      }
      case kVocContinue:
        time = TimeOf(body_size, rate_, frame_size_);
        break;
      case kVocSilence: {
        // A silence before the first sound is timed at its own rate (it is
        // played so); after sound, only when that sound has a frame size.
        if (have_sound_ && (rate_ == 0 || frame_size_ == 0)) break;
        if (!ReadFixed(reader_, body, fixed, 3)) return kVocIncorrect;
        rate_ = VocRateOf(fixed[2]);
        // The silence lasts length frames, whatever the size of a frame.
        time = TimeOf(uint32_t(common::LoadLe16(fixed)) + 1, rate_, 1);
        break;
      }
      case kVocNewSound: {
        if (!ReadFixed(reader_, body, fixed, 12)) return kVocIncorrect;
        rate_ = common::LoadLe32(fixed);
        frame_size_ = uint16_t(fixed[4] / 8 * fixed[5]);
        if (!have_sound_) First(rate_, fixed[5], fixed[4], 0, frame_size_);
        time = TimeOf(SamplesAfter(body_size, 12), rate_, frame_size_);
        break;
      }
      default:
        if (type > kVocNewSound) return kVocUnknownBlock;
        return kVocChainOk;  // marker, text, repeat, end repeat, extended
    }
    summary_.time_ms = AddTime(summary_.time_ms, time);
    if (!blocks_.Append({type, frame_size_, body, body_size, time, rate_})) return kVocNoMemory;
    return kVocChainOk;
  }

  void First(uint32_t rate, uint16_t channels, uint16_t bits, uint8_t packing, uint16_t frame_size) {
    have_sound_ = true;
    blocks_.SetLeadingFrameSize(frame_size);
    summary_.rate = rate;
    summary_.channels = channels;
    summary_.bits = bits;
    summary_.packing = packing;
    summary_.frame_size = frame_size;
  }

  audio::ByteReader reader_;
  const uint64_t size_;
  VocSummary& summary_;
  BlockAppender blocks_;
  bool have_sound_ = false;
  uint32_t rate_ = 0;
  uint16_t frame_size_ = 0;
};

}  // namespace

std::optional<VocHeader> ReadVocHeader(audio::ByteSource& source) {
  uint8_t bytes[kVocHeaderSize];
  if (!source.SeekTo(0) || source.Read(bytes, kVocHeaderSize) != kVocHeaderSize) return std::nullopt;
  if (std::memcmp(bytes, kVocSignature, sizeof kVocSignature) != 0) return std::nullopt;
  return VocHeader{common::LoadLe16(bytes + 20), bytes[23], bytes[22]};
}

void FreeVocBlocks(VocBlockList& list) {
  std::free(list.blocks);
  list = {};
}

VocChainError ReadVocChain(audio::ByteSource& source, const VocHeader& header, VocSummary& summary,
                           VocBlockList* list) {
  summary = {};
  VocBlockList made;
  source.SeekTo(header.header_size);
  VocChainError error = ChainReader(source, header.header_size, summary, list != nullptr ? &made : nullptr).Run();
  if (error != kVocChainOk) {
    FreeVocBlocks(made);
    return error;
  }
  source.SeekTo(header.header_size);
  if (list != nullptr) *list = made;
  return kVocChainOk;
}

const char* VocPackingName(uint8_t packing) {
  switch (packing) {
    case 0: return "PCM";
    case 1: return "4-bit compressed";
    case 2: return "2.6-bit compressed";
    case 3: return "2-bit compressed";
    default: return "Unknown";
  }
}

std::optional<uint32_t> WalkVocItem(audio::ByteSource& whole, uint32_t offset, audio::WalkObserver* observer,
                                    bool& no_terminator) {
  no_terminator = false;
  uint8_t header[kVocHeaderSize];
  if (!whole.SeekTo(offset) || whole.Read(header, kVocHeaderSize) != kVocHeaderSize) return std::nullopt;
  const uint64_t size = whole.Size();
  uint64_t length = common::LoadLe16(header + 20);
  uint64_t at = offset + length;
  audio::ByteReader reader(whole, uint32_t(std::min<uint64_t>(at, common::kUnknown)));
  while (at < size) {
    if (observer != nullptr && observer->StopRequested()) return std::nullopt;
    uint8_t head[4];
    reader.MoveTo(at);
    size_t got = reader.Read(head, 4);
    if (got == 0) return std::nullopt;
    if (head[0] == kVocTerminator) {
      length += 1;
      if (length > common::kUnknown) return std::nullopt;
      return uint32_t(length);
    }
    if (got < 4 || head[0] > kVocNewSound) return std::nullopt;
    uint32_t body_size = head[1] | (head[2] << 8) | (head[3] << 16);
    at += 4 + uint64_t(body_size);
    if (observer != nullptr) observer->Moved();
    length += 4 + uint64_t(body_size);
  }
  no_terminator = true;
  return std::nullopt;
}

}  // namespace kvl::vocdec
