#include "plugins/audio/wavdec/wav_header.h"

#include <algorithm>
#include <cstring>

#include "plugins/common/little_endian.h"
#include "plugins/common/mul_div.h"

namespace kvl::wavdec {
namespace {

struct ChunkHeader {
  char id[4];
  uint32_t size;
};

std::optional<ChunkHeader> ReadChunkHeader(audio::ByteSource& source) {
  uint8_t bytes[8];
  if (source.Read(bytes, 8) != 8) return std::nullopt;
  ChunkHeader h;
  std::memcpy(h.id, bytes, 4);
  h.size = common::LoadLe32(bytes + 4);
  return h;
}

// Position of the chunk after one whose body starts at `body` with `size`
// bytes, including the pad byte. Computed absolutely (not as a relative
// seek) so that a huge size can never move backwards and loop.
uint64_t NextChunkPosition(uint32_t body, uint32_t size) {
  uint64_t next = uint64_t(body) + size;
  return next + (next & 1);
}

bool IsRiffWave(const uint8_t* bytes) {
  return std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0;
}

WavFormat ParseFormat(const std::vector<uint8_t>& body) {
  common::LeFieldReader r(body);
  WavFormat f;
  f.format_tag = r.U16();
  f.channels = r.U16();
  f.sample_rate = r.U32();
  f.avg_bytes_per_second = r.U32();
  f.block_align = r.U16();
  f.bits_per_sample = r.U16();
  return f;
}

}  // namespace

std::optional<WavChunk> FindWavChunk(audio::ByteSource& source, const char (&id)[5]) {
  if (!source.SeekTo(kRiffHeaderSize)) return std::nullopt;
  const uint32_t size = source.Size();
  for (;;) {
    std::optional<ChunkHeader> h = ReadChunkHeader(source);
    if (!h) return std::nullopt;
    uint32_t body = source.Tell();
    if (std::memcmp(h->id, id, 4) == 0) return WavChunk{body, h->size};
    uint64_t next = NextChunkPosition(body, h->size);
    if (next >= size || !source.SeekTo(uint32_t(next))) return std::nullopt;
  }
}

std::optional<WavHeader> ReadWavHeader(audio::ByteSource& source, FmtBody body) {
  uint8_t riff[kRiffHeaderSize];
  if (!source.SeekTo(0) || source.Read(riff, kRiffHeaderSize) != kRiffHeaderSize || !IsRiffWave(riff)) {
    return std::nullopt;
  }
  std::optional<WavChunk> fmt = FindWavChunk(source, "fmt ");
  if (!fmt) return std::nullopt;
  uint32_t first = std::min(fmt->size, kWaveFormatRecordSize);
  std::vector<uint8_t> bytes(first);
  if (first != 0 && source.Read(bytes.data(), first) != first) return std::nullopt;
  WavHeader header;
  header.format = ParseFormat(bytes);
  if (body == FmtBody::kWhole) {
    // Only the extra bytes the record states can be used by a codec: the
    // body size taken from the file never sizes the allocation.
    uint32_t extra = 0;
    if (fmt->size > kWaveFormatRecordSize) {
      extra = std::min<uint32_t>(fmt->size - kWaveFormatRecordSize, common::LoadLe16(bytes.data() + 16));
    }
    bytes.resize(first + extra);
    if (extra != 0 && source.Read(bytes.data() + first, extra) != extra) return std::nullopt;
    header.fmt_body = std::move(bytes);
  }
  return header;
}

uint32_t ReadWavFactFrames(audio::ByteSource& source) {
  std::optional<WavChunk> fact = FindWavChunk(source, "fact");
  uint8_t bytes[4];
  if (!fact || source.Read(bytes, 4) != 4) return common::kUnknown;
  return common::LoadLe32(bytes);
}

}  // namespace kvl::wavdec
