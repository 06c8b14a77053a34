// What the VOC tests share: decoding a whole item from memory through the
// plug-in's decoder, in calls of a given buffer size.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/vocdec/voc_decoder.h"
#include "tests/support/decode_to_end.h"

namespace kvl::vocdec {

using Bytes = std::vector<uint8_t>;

struct DecodedVoc {
  VocSummary summary;
  Bytes pcm;
};

// Open's steps and Decode to the end; nothing when the chain is refused.
// `seek_ms` is applied first when given (the player seeks to 0 at start).
inline std::optional<DecodedVoc> DecodeVocFile(const Bytes& file, uint32_t block = 65536,
                                               std::optional<uint32_t> seek_ms = std::nullopt) {
  audio::MemoryByteSource source(file);
  auto header = ReadVocHeader(source);
  if (!header) return std::nullopt;
  DecodedVoc result;
  VocBlockList list;
  if (ReadVocChain(source, *header, result.summary, &list) != kVocChainOk) return std::nullopt;
  Bytes conversion(kVocConversionBufferSize);
  VocDecodeState state{};
  StartVocDecode(state, result.summary, list, conversion.data());
  if (seek_ms) SeekVoc(state, source, *seek_ms);
  result.pcm = test::DecodeToEnd(block, [&](uint8_t* out, uint32_t size) { return DecodeVoc(state, source, out, size); });
  FreeVocBlocks(state.list);
  return result;
}

}  // namespace kvl::vocdec
