#include "plugins/audio/mvedec/mve_movie.h"

#include <algorithm>
#include <cstring>

#include "plugins/audio/frame/byte_reader.h"
#include "plugins/common/little_endian.h"
#include "plugins/common/mul_div.h"

namespace kvl::mvedec {
namespace {

constexpr uint32_t kNoChunk = 0xFFFFFFFFu;
constexpr uint64_t kLimit = 0xFFFFFFFFu;

struct Header4 {
  uint16_t length;
  uint16_t type;  // chunk type, or opcode type in the low byte and version in the high byte
};

// Reads a 4-byte chunk or opcode header at `at`; nothing when fewer bytes are there.
std::optional<Header4> ReadHeaderAt(audio::ByteSource& source, uint64_t at) {
  uint8_t b[4];
  if (at >= source.Size() || !source.SeekTo(uint32_t(at)) || source.Read(b, 4) != 4) return std::nullopt;
  return Header4{common::LoadLe16(b), common::LoadLe16(b + 2)};
}

}  // namespace

bool IsMveHeader(const uint8_t* bytes) {
  return std::memcmp(bytes, kMveSignature, sizeof kMveSignature) == 0 && common::LoadLe16(bytes + 20) == 0x001A &&
         common::LoadLe16(bytes + 22) == 0x0100 && common::LoadLe16(bytes + 24) == 0x1133;
}

std::optional<MveSoundtrack> ReadMveSoundtrack(audio::ByteSource& source) {
  uint8_t header[kMveHeaderSize];
  if (!source.SeekTo(0) || source.Read(header, kMveHeaderSize) != kMveHeaderSize || !IsMveHeader(header)) {
    return std::nullopt;
  }
  // The first audio set-up chunk.
  uint64_t at = kMveHeaderSize;
  std::optional<Header4> chunk;
  while ((chunk = ReadHeaderAt(source, at)) && chunk->type != kMveAudioSetupChunk) at += 4 + uint64_t(chunk->length);
  if (!chunk) return std::nullopt;
  // Its audio set-up opcode.
  const uint64_t end = at + 4 + chunk->length;
  std::optional<Header4> opcode;
  for (at += 4; at < end; at += 4 + uint64_t(opcode->length)) {
    opcode = ReadHeaderAt(source, at);
    if (!opcode) return std::nullopt;
    if ((opcode->type & 0xFF) == kMveAudioSetupOpcode) break;
  }
  if (at >= end) return std::nullopt;
  // Only the opcode's own bytes are read (a version 0 body has 8); the
  // fields used are in the first 6.
  uint8_t body[10] = {};
  uint32_t wanted = std::min<uint32_t>(opcode->length, 10);
  if (wanted < 6 || source.Read(body, wanted) != wanted) return std::nullopt;
  uint16_t flags = common::LoadLe16(body + 2);
  MveSoundtrack track;
  track.rate = common::LoadLe16(body + 4);
  track.channels = (flags & 1) ? 2 : 1;
  track.compressed = (flags & 4) != 0;
  // The DPCM coding always decodes to 16-bit samples.
  track.bits = (flags & 2) || track.compressed ? 16 : 8;
  return track;
}

MveCursor StartMveCursor() { return {0, kNoChunk, 0, 0, kMveHeaderSize}; }

std::optional<uint32_t> NextMveAudioOpcode(MveCursor& c, audio::ByteSource& source) {
  for (;;) {
    if (c.chunk_length == kNoChunk) {
      std::optional<Header4> chunk = ReadHeaderAt(source, c.next_chunk);
      if (!chunk) return std::nullopt;
      uint64_t body = uint64_t(c.next_chunk) + 4;
      uint64_t next = body + chunk->length;
      if (chunk->type == 1 || chunk->type == 3) {
        c.chunk_body = uint32_t(body);
        c.chunk_length = chunk->length;
        c.next_opcode = uint32_t(body);
      }
      if (next > kLimit) return std::nullopt;
      c.next_chunk = uint32_t(next);
      if (c.chunk_length == kNoChunk) continue;
    }
    const uint64_t end = uint64_t(c.chunk_body) + c.chunk_length;
    while (c.next_opcode < end) {
      std::optional<Header4> opcode = ReadHeaderAt(source, c.next_opcode);
      if (!opcode) return std::nullopt;
      uint64_t next = uint64_t(c.next_opcode) + 4 + opcode->length;
      if (next > kLimit) return std::nullopt;
      c.next_opcode = uint32_t(next);
      if ((opcode->type & 0xFF) == kMveAudioDataOpcode) {
        c.opcode_end = c.next_opcode;
        return opcode->length;
      }
    }
    // The next chunk follows the last opcode read.
    c.next_chunk = std::max<uint32_t>(c.next_opcode, uint32_t(end));
    c.chunk_length = kNoChunk;
  }
}

uint32_t WalkMveTime(audio::ByteSource& source, const MveSoundtrack& track, audio::WalkObserver* observer) {
  MveCursor cursor = StartMveCursor();
  const uint64_t bits_per_second = uint64_t(track.rate) * track.channels * track.bits;
  if (bits_per_second == 0) return common::kUnknown;
  // Bytes are summed and divided once, so that no rounding adds up.
  uint64_t bytes = 0;
  while (NextMveAudioOpcode(cursor, source)) {
    uint8_t head[kMveAudioDataHeader];
    if (source.Read(head, kMveAudioDataHeader) != kMveAudioDataHeader) break;
    if (observer != nullptr) observer->Moved();
    bytes += common::LoadLe16(head + 4);
  }
  return common::TimeMs(bytes * 8, bits_per_second);
}

std::optional<uint32_t> FindMveEnd(audio::ByteSource& whole, uint32_t offset, audio::WalkObserver* observer) {
  uint8_t header[kMveHeaderSize];
  if (!whole.SeekTo(offset) || whole.Read(header, kMveHeaderSize) != kMveHeaderSize || !IsMveHeader(header)) {
    return std::nullopt;
  }
  const uint64_t size = whole.Size();
  uint64_t at = uint64_t(offset) + kMveHeaderSize;
  // The chunk headers are read through a buffer: a movie (or a run of
  // zero bytes after a header) of small chunks would otherwise cost a seek
  // and a read per chunk.
  audio::ByteReader reader(whole, uint32_t(std::min<uint64_t>(at, common::kUnknown)));
  while (at < size) {
    if (observer != nullptr && observer->StopRequested()) return std::nullopt;
    uint8_t b[4];
    reader.MoveTo(at);
    size_t got = reader.Read(b, 4);
    if (got < 4) {
      at += got;
      break;
    }
    uint16_t length = common::LoadLe16(b), type = common::LoadLe16(b + 2);
    at += 4 + uint64_t(length);
    if (observer != nullptr) observer->Moved();
    if (length == 0 && type == kMveEndChunk) break;
  }
  return uint32_t(std::min(at, size));
}

}  // namespace kvl::mvedec
