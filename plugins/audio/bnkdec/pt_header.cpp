/*
 * Reads Electronic Arts PT headers into PtHeader. After the four-byte tag, a walk over top-level
 * tags stops at 0xFF or at the end of the data. It steps over 0xFC and 0xFE alone, hands 0xFD to
 * the audio sub-header reader, and skips every other tag together with its counted payload. The
 * sub-header's tag, count and big-endian value entries fill the fields until its end tag.
 * FindBnkHeader looks at the item's first four bytes to choose between a bank sound at a given
 * offset and a single sound at 0. Fields that are never seen keep PtHeader's defaults.
 */
#include "plugins/audio/bnkdec/pt_header.h"

#include <cstring>

#include "plugins/audio/frame/byte_reader.h"

namespace kvl::bnkdec {
namespace {

constexpr uint8_t kPtTag[4] = {'P', 'T', 0, 0};

enum : int { kAudioHeader = 0xFD, kEnd = 0xFF, kEmptyA = 0xFC, kEmptyB = 0xFE };
enum : int { kChannels = 0x82, kCompression = 0x83, kRate = 0x84, kFrames = 0x85, kDataPosition = 0x88,
             kAudioEnd = 0x8A };

// Skips a count byte and that many bytes (a count of 0xFF skips 4 + 255);
// false at the end of the data.
bool SkipCounted(audio::ByteReader& reader) {
  int count = reader.Next();
  if (count < 0) return false;
  // Example: a count of 3 skips three bytes, and a count of 0xFF skips 259.
  return reader.Skip(count == 0xFF ? 4 + 255 : uint64_t(count));
}

// The audio sub-header's tags up to its end tag; false at the end of the data.
bool ReadAudioHeader(audio::ByteReader& reader, PtHeader& header) {
  for (;;) {
    int tag = reader.Next();
    if (tag < 0) return false;
    int count = reader.Next();
    if (count < 0) return false;
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
      int byte = reader.Next();
      if (byte < 0) return false;
      // Values are big-endian: a count of 2 with bytes 0x56 0x22 gives 0x5622 = 22050. With more
      // than four bytes, only the last four remain after the shifts.
      value = value << 8 | uint32_t(byte);
    }
    switch (tag) {
      case kChannels: header.channels = uint16_t(value); break;
      case kCompression: header.compression = uint8_t(value); break;
      case kRate: header.sample_rate = value; break;
      case kFrames: header.frames = value; break;
      case kDataPosition: header.data_position = value; break;
      case kAudioEnd: return true;
      // Unknown tags are dropped only after their value bytes are consumed, so the next tag is
      // read at the right place.
      default: break;
    }
  }
}

}  // namespace

std::optional<PtHeader> ReadPtHeader(audio::ByteSource& source, uint32_t at) {
  audio::ByteReader reader(source, at);
  uint8_t tag[4];
  if (reader.Read(tag, 4) < 4 || std::memcmp(tag, kPtTag, 4) != 0) return std::nullopt;
  PtHeader header;
  for (bool more = true; more;) {
    int t = reader.Next();
    if (t < 0 || t == kEnd) break;
    if (t == kAudioHeader) {
      more = ReadAudioHeader(reader, header);
    } else if (t != kEmptyA && t != kEmptyB) {
      more = SkipCounted(reader);
    }
  }
  // A missing end tag is still accepted; only a nonzero frame count and a set data position
  // decide.
  if (header.frames == 0 || header.data_position == 0xFFFFFFFF) return std::nullopt;
  return header;
}

std::optional<PtHeader> FindBnkHeader(audio::ByteSource& source, std::optional<uint32_t> bank_offset) {
  uint8_t tag[4];
  if (!source.SeekTo(0) || source.Read(tag, 4) < 4) return std::nullopt;
  if (std::memcmp(tag, "BNKl", 4) == 0) {
    // A bank needs the offset kept by the node; without it, or with -1, the bank itself is no
    // sound.
    if (!bank_offset || *bank_offset == 0xFFFFFFFF) return std::nullopt;
    return ReadPtHeader(source, *bank_offset);
  }
  if (std::memcmp(tag, kPtTag, 4) == 0) return ReadPtHeader(source, 0);
  return std::nullopt;
}

}  // namespace kvl::bnkdec
