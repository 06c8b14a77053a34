/*
 * Parses the fixed 24-byte XA header, either from raw bytes or by reading it from a byte source,
 * and rejects it unless the tag matches and every enabled plausibility check passes. ReadXaHeader
 * seeks to the item's start, reads up to 24 bytes and hands over however many arrived, so
 * ParseXaHeader's size test turns a short read into nullopt. XaKindText tells sound from music by
 * the tag's third character.
 */
#include "plugins/audio/xadec/xa_header.h"

#include <cstring>

#include "plugins/common/little_endian.h"

namespace kvl::xadec {
namespace {

// Comparing 4 bytes includes the terminating zero, so the fourth header byte must be 0 for either
// tag to match.
bool HasXaTag(const uint8_t* bytes) {
  return std::memcmp(bytes, "XAI", 4) == 0 || std::memcmp(bytes, "XAJ", 4) == 0;
}

bool PassesChecks(const XaHeader& h, const XaChecks& checks) {
  // A zero channel count is rejected whatever the options say.
  if (h.channels == 0) return false;
  if (checks.tag && h.format_tag != 1) return false;
  if (checks.channels && h.channels != 1 && h.channels != 2) return false;
  if (checks.rate && (h.sample_rate < 4000 || h.sample_rate > 96000)) return false;
  // The product is taken in 64 bits so that it cannot wrap; e.g. 22050 Hz × align 4 must give
  // 88200.
  if (checks.avg_rate && uint64_t(h.avg_bytes_per_second) != uint64_t(h.sample_rate) * h.block_align) return false;
  // E.g. 2 channels × 16 bits / 8 gives a block align of 4.
  if (checks.align && h.block_align != uint32_t(h.channels) * h.bits_per_sample / 8) return false;
  if (checks.bits && (h.bits_per_sample < 8 || h.bits_per_sample > 16)) return false;
  return true;
}

}  // namespace

std::optional<XaHeader> ParseXaHeader(const uint8_t* bytes, size_t size, const XaChecks& checks) {
  if (size < kXaHeaderSize || !HasXaTag(bytes)) return std::nullopt;
  XaHeader h;
  std::memcpy(h.tag, bytes, 4);
  // All fields are little-endian at fixed offsets that fill the 24 bytes exactly.
  h.output_size = common::LoadLe32(bytes + 4);
  h.format_tag = common::LoadLe16(bytes + 8);
  h.channels = common::LoadLe16(bytes + 10);
  h.sample_rate = common::LoadLe32(bytes + 12);
  h.avg_bytes_per_second = common::LoadLe32(bytes + 16);
  h.block_align = common::LoadLe16(bytes + 20);
  h.bits_per_sample = common::LoadLe16(bytes + 22);
  if (!PassesChecks(h, checks)) return std::nullopt;
  return h;
}

std::optional<XaHeader> ReadXaHeader(audio::ByteSource& source, const XaChecks& checks) {
  uint8_t bytes[kXaHeaderSize];
  if (!source.SeekTo(0)) return std::nullopt;
  // The count actually read is passed on, so a file shorter than the header is rejected rather
  // than parsed from uninitialised bytes.
  uint32_t got = source.Read(bytes, kXaHeaderSize);
  return ParseXaHeader(bytes, got, checks);
}

const char* XaKindText(const XaHeader& header) {
  // The tag check has already limited the tag to "XAI" or "XAJ", so only a header built elsewhere
  // reaches "unknown".
  if (header.tag[2] == 'I') return "sound";
  if (header.tag[2] == 'J') return "music";
  return "unknown";
}

}  // namespace kvl::xadec
