// Movie files of chunks and opcodes: the 26-byte header, the audio set-up
// opcode in the first audio set-up chunk, the walk from one audio data
// opcode to the next, and the walks that find an embedded movie's end and
// the soundtrack's playing time.
#pragma once

#include <cstdint>
#include <optional>

#include "plugins/audio/frame/byte_source.h"
#include "plugins/audio/frame/walk_observer.h"

namespace kvl::mvedec {

inline constexpr uint32_t kMveHeaderSize = 26;
inline constexpr uint8_t kMveSignature[20] = {'I', 'n', 't', 'e', 'r', 'p', 'l', 'a', 'y', ' ',
                                              'M', 'V', 'E', ' ', 'F', 'i', 'l', 'e', 0x1A, 0};

inline constexpr uint16_t kMveAudioSetupChunk = 0;
inline constexpr uint16_t kMveEndChunk = 5;
inline constexpr uint8_t kMveAudioSetupOpcode = 3;
inline constexpr uint8_t kMveAudioDataOpcode = 8;
inline constexpr uint32_t kMveAudioDataHeader = 6;  // sequence, stream mask, decoded length

struct MveSoundtrack {
  uint32_t rate = 0;
  uint16_t channels = 0;
  uint16_t bits = 0;  // of the PCM delivered: 16 for a compressed soundtrack
  bool compressed = false;
};

// True when the 26 bytes are the header (signature and the three words).
bool IsMveHeader(const uint8_t* bytes);

// Reads the header and the audio set-up from the item's start; nothing when
// the item is not a movie with a soundtrack.
std::optional<MveSoundtrack> ReadMveSoundtrack(audio::ByteSource& source);

// Where the walk over the audio data opcodes stands.
struct MveCursor {
  uint32_t chunk_body;    // start of the current chunk's body
  uint32_t chunk_length;  // 0xFFFFFFFF: no chunk is current
  uint32_t next_opcode;   // position of the next opcode header in the chunk
  uint32_t opcode_end;    // end of the audio opcode last found
  uint32_t next_chunk;    // position of the next chunk header
};

// A cursor at the first chunk after the header.
MveCursor StartMveCursor();

// Finds the next audio data opcode of a chunk of type 1 or 3; the source is
// left at its body and the body length returned. Nothing when the data ends.
std::optional<uint32_t> NextMveAudioOpcode(MveCursor& cursor, audio::ByteSource& source);

// The soundtrack's time: every audio data opcode's decoded length over the
// PCM byte rate, in milliseconds, with the observer told after each.
uint32_t WalkMveTime(audio::ByteSource& source, const MveSoundtrack& track, audio::WalkObserver* observer);

// The end of the movie whose header is at `offset` of `whole` (a source
// over the whole resource): after a chunk of length 0 and type 5, or where
// the chunks or the resource end, never beyond the resource. Nothing when
// no header is there or the observer stops the walk. The observer is asked
// before and told after each chunk.
std::optional<uint32_t> FindMveEnd(audio::ByteSource& whole, uint32_t offset, audio::WalkObserver* observer);

}  // namespace kvl::mvedec
