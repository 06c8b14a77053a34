// RIFF WAVE as the WAV plug-in reads it: "RIFF", size, "WAVE", then chunks
// of an identifier, a 32-bit body size and the body, each starting at an
// even offset (an odd body is followed by a pad byte).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "plugins/audio/frame/byte_source.h"

namespace kvl::wavdec {

inline constexpr uint16_t kWavePcmTag = 1;
inline constexpr uint32_t kRiffHeaderSize = 12;
// Bytes of a wave format record up to and including the extra-size field.
inline constexpr uint32_t kWaveFormatRecordSize = 18;

struct WavFormat {
  uint16_t format_tag;
  uint16_t channels;
  uint32_t sample_rate;
  uint32_t avg_bytes_per_second;
  uint16_t block_align;
  uint16_t bits_per_sample;
};

struct WavHeader {
  WavFormat format;
  // The "fmt " body as far as a codec can use it, when asked for: the
  // 18-byte record and the extra bytes its extra-size field states (at
  // most 64 KB, whatever the chunk's size); empty otherwise.
  std::vector<uint8_t> fmt_body;
};

enum class FmtBody { kFirst18Bytes, kWhole };

// Checks "RIFF" and "WAVE", finds the "fmt " chunk and reads its body (a
// short body reads its missing fields as 0). nullopt when not accepted,
// also when the part of the body that is read is cut short.
std::optional<WavHeader> ReadWavHeader(audio::ByteSource& source, FmtBody body);

struct WavChunk {
  uint32_t body_start;  // position of the first byte of the body
  uint32_t size;        // the body size as the file states it
};

// Walks the chunks from offset 12 to the first one with the identifier;
// leaves the source at its body. nullopt when there is none.
std::optional<WavChunk> FindWavChunk(audio::ByteSource& source, const char (&id)[5]);

// Frames stated by the "fact" chunk; -1 without one (or a body under 4 bytes).
uint32_t ReadWavFactFrames(audio::ByteSource& source);

}  // namespace kvl::wavdec
