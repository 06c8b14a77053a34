/*
 * Parses and checks the 8-byte header of WAD sound lumps, and supplies the arithmetic the plug-in
 * needs: a lump's length when scanning, the playing time, seek positions and block-sized reads.
 * ParseWadSoundHeader is the one gate that every other check passes through. ReadWadSound adds the
 * exact-size test for a whole item, and WadSoundLengthAt adds the bounds test and the 16-bit count
 * test for lumps inside larger data. StartWadSoundDecode must fill the state before DecodeWadSound
 * reads.
 */
#include "plugins/audio/wadsfxdec/wad_sound.h"

#include "plugins/common/little_endian.h"
#include "plugins/common/mul_div.h"

namespace kvl::wadsfxdec {

using common::LoadLe16;

std::optional<WadSoundHeader> ParseWadSoundHeader(const uint8_t (&bytes)[kWadSoundHeaderSize]) {
  WadSoundHeader header{LoadLe16(bytes + 2), common::LoadLe32(bytes + 4)};
  // The format word is read little-endian, so only the bytes 03 00 at offset 0 pass.
  if (LoadLe16(bytes) != 3) return std::nullopt;
  if (header.rate < kWadSoundMinRate || header.rate > kWadSoundMaxRate) return std::nullopt;
  return header;
}

bool IsCommonWadSoundRate(uint32_t rate) { return rate == 11025 || rate == 22050; }

std::optional<WadSoundHeader> ReadWadSound(audio::ByteSource& source) {
  uint8_t bytes[kWadSoundHeaderSize];
  if (!source.SeekTo(0) || source.Read(bytes, sizeof bytes) != sizeof bytes) return std::nullopt;
  std::optional<WadSoundHeader> header = ParseWadSoundHeader(bytes);
  // ItemSize is 64-bit, so a count near 0xFFFFFFFF cannot wrap; for example, 1000 samples need a
  // source of exactly 1008 bytes.
  if (!header || source.Size() != header->ItemSize()) return std::nullopt;
  return header;
}

std::optional<uint32_t> WadSoundLengthAt(const uint8_t (&bytes)[kWadSoundHeaderSize], uint32_t offset,
                                         uint32_t resource_size, bool check_rate) {
  std::optional<WadSoundHeader> header = ParseWadSoundHeader(bytes);
  if (!header || header->samples > 0xFFFF || (check_rate && !IsCommonWadSoundRate(header->rate))) {
    return std::nullopt;
  }
  // Testing the offset first keeps the subtraction from underflowing; with offset 100 in 1000
  // bytes, a lump of 892 samples (900 bytes) fits and one of 893 does not.
  if (offset > resource_size || header->ItemSize() > resource_size - offset) return std::nullopt;
  return uint32_t(header->ItemSize());
}

uint32_t WadSoundTimeMs(const WadSoundHeader& header) {
  // samples × 8000 / (rate × 8) equals samples × 1000 / rate; for example, 22050 samples at 11025
  // Hz give 2000 ms.
  return common::MulDivRound(header.samples, 8000, uint64_t(header.rate) * 8);
}

uint32_t WadSoundSeekPosition(uint32_t rate, uint32_t ms, uint32_t item_size) {
  // One byte per sample, so the byte offset is ms × rate / 1000; 2000 ms at 11025 Hz gives 22050,
  // and the position is 22058.
  uint32_t bytes = common::MulDivRound(ms, rate, 1000);
  // If the product is unknown, or adding the header would pass 32 bits, the position is the item's
  // end.
  if (bytes == common::kUnknown || bytes > 0xFFFFFFFFu - kWadSoundHeaderSize) return item_size;
  return bytes + kWadSoundHeaderSize;
}

void StartWadSoundDecode(WadSoundState& state, const WadSoundHeader& header) {
  state.channels = 1;
  state.bits = 8;
  state.block_align = 1;
  state.sample_rate = header.rate;
}

uint32_t DecodeWadSound(const WadSoundState& state, audio::ByteSource& source, uint8_t* buffer, uint32_t size) {
  if (source.AtEnd() || state.block_align == 0) return 0;
  // The read is rounded down to whole blocks; with block_align 1 the whole buffer is asked for,
  // and a zero align reads nothing.
  return source.Read(buffer, size - size % state.block_align);
}

}  // namespace kvl::wadsfxdec
