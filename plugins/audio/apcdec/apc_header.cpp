/*
 * Parses and checks the 32-byte header, which is little-endian after its 8-byte tag, and derives
 * the playing time and the item length from it.
 */
#include "plugins/audio/apcdec/apc_header.h"

#include <cstring>

#include "plugins/common/little_endian.h"
#include "plugins/common/mul_div.h"

namespace kvl::apcdec {

std::optional<ApcHeader> ParseApcHeader(const uint8_t* bytes, size_t size, const ApcChecks& checks) {
  if (size < kApcHeaderSize || std::memcmp(bytes, "CRYO_APC", 8) != 0) return std::nullopt;
  ApcHeader h{};
  // The version array is zeroed by h{}, so its fifth byte terminates the four copied characters.
  std::memcpy(h.version, bytes + 8, 4);
  h.samples = common::LoadLe32(bytes + 12);
  h.sample_rate = common::LoadLe32(bytes + 16);
  h.initial[0] = int32_t(common::LoadLe32(bytes + 20));
  h.initial[1] = int32_t(common::LoadLe32(bytes + 24));
  h.stereo_flag = common::LoadLe32(bytes + 28);
  h.channels = h.stereo_flag != 0 ? 2 : 1;
  if (checks.version && std::memcmp(h.version, "1.20", 4) != 0) return std::nullopt;
  if (checks.rate && (h.sample_rate < 4000 || h.sample_rate > 96000)) return std::nullopt;
  if (checks.channels && h.stereo_flag > 1) return std::nullopt;
  return h;
}

std::optional<ApcHeader> ReadApcHeader(audio::ByteSource& source, const ApcChecks& checks) {
  uint8_t bytes[kApcHeaderSize];
  if (!source.SeekTo(0)) return std::nullopt;
  // A short read passes its real size, which the parser rejects.
  uint32_t got = source.Read(bytes, kApcHeaderSize);
  return ParseApcHeader(bytes, got, checks);
}

// For example, 1 sample at 3 Hz gives 333 ms.
uint32_t ApcTimeMs(const ApcHeader& header) { return common::MulDivRound(1000, header.samples, header.sample_rate); }

std::optional<uint32_t> ApcItemLength(const ApcHeader& header) {
  // Stereo uses one byte per frame and mono one per two samples: 1001 mono samples need 501 bytes,
  // which makes an item of 533. The 64-bit sum keeps the length of 0xFFFFFFFF mono samples
  // representable.
  uint64_t data = header.channels == 2 ? uint64_t(header.samples) : (uint64_t(header.samples) + 1) / 2;
  uint64_t length = data + kApcHeaderSize;
  if (length > UINT32_MAX) return std::nullopt;
  return uint32_t(length);
}

}  // namespace kvl::apcdec
