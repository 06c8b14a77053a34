// What the VOC tests share: decoding a whole item from memory through the
// plug-in's decoder, in calls of a given buffer size.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "plugins/audio/frame/memory_byte_source.h"
#include "plugins/audio/vocdec/voc_decoder.h"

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
  Bytes out(block);
  for (int guard = 0; guard < 10000000; ++guard) {
    uint32_t n = DecodeVoc(state, source, out.data(), block);
    if (n == 0) break;
    result.pcm.insert(result.pcm.end(), out.begin(), out.begin() + n);
  }
  FreeVocBlocks(state.list);
  return result;
}

}  // namespace kvl::vocdec
