// Creative Voice files: the 26-byte header and the chain of typed blocks
// after it. Reading the chain gives the format of the first sound block,
// the playing time and one record per block that carries sound or silence.
#pragma once

#include <cstdint>
#include <optional>

#include "plugins/audio/frame/byte_source.h"
#include "plugins/audio/frame/walk_observer.h"

namespace kvl::vocdec {

inline constexpr uint32_t kVocHeaderSize = 26;
inline constexpr uint8_t kVocSignature[20] = {'C', 'r', 'e', 'a', 't', 'i', 'v', 'e', ' ', 'V',
                                              'o', 'i', 'c', 'e', ' ', 'F', 'i', 'l', 'e', 0x1A};

// Block types.
enum VocBlockType : uint8_t {
  kVocTerminator = 0,
  kVocSound = 1,
  kVocContinue = 2,
  kVocSilence = 3,
  kVocNewSound = 9,
};

// Results of reading the chain: the plug-in's message ids.
enum VocChainError : unsigned {
  kVocChainOk = 0,
  kVocNotVoc = 1,
  kVocNoMemory = 2,
  kVocIncorrect = 6,
  kVocNoSoundBlock = 7,
  kVocUnknownBlock = 8,
};

struct VocHeader {
  uint16_t header_size;  // offset of the first block
  uint8_t major;
  uint8_t minor;
};

// Seeks to 0 and reads the header; nothing when fewer than 26 bytes are
// there or the signature differs.
std::optional<VocHeader> ReadVocHeader(audio::ByteSource& source);

// A sound, continuation or silence block (the descriptive blocks carry
// nothing to play and get no record).
struct VocBlock {
  uint8_t type;
  uint16_t frame_size;  // of the sound in effect at the block
  uint32_t body;        // position of the body in the item
  uint32_t size;        // body size
  uint32_t time_ms;
  uint32_t rate;        // of the sound in effect at the block
};

// The first sound block's format and the total time.
struct VocSummary {
  uint32_t rate = 0;
  uint32_t time_ms = 0;
  uint16_t frame_size = 0;
  uint16_t channels = 0;
  uint16_t bits = 0;
  uint8_t packing = 0;
};

// The records of a chain, in file order; allocated with malloc, freed with
// FreeVocBlocks.
struct VocBlockList {
  VocBlock* blocks = nullptr;
  uint32_t count = 0;
};
void FreeVocBlocks(VocBlockList& list);

// Reads the chain after the header (the source positioned anywhere); fills
// `summary`, and `list` when given (nothing kept on failure). Returns
// kVocChainOk or the error; leaves the source at the first block. A block
// of unknown type ends the chain once a sound block has been read, and is
// an error before. A silence before the first sound counts at its own rate.
VocChainError ReadVocChain(audio::ByteSource& source, const VocHeader& header, VocSummary& summary,
                           VocBlockList* list);

// Sample rate of a time constant: 1000000 / (256 - constant).
inline uint32_t VocRateOf(uint8_t time_constant) { return 1000000u / (256u - time_constant); }

// "PCM", "4-bit compressed", ... for a packing byte.
const char* VocPackingName(uint8_t packing);

// The length of the item whose header starts at `offset` of `whole` (a
// source over the whole resource): the header, every block up to and with
// the terminator. Nothing when a block cannot be read or has an unknown
// type, when the observer stops the walk, or when the resource ends before
// a terminator (then `no_terminator` is set).
std::optional<uint32_t> WalkVocItem(audio::ByteSource& whole, uint32_t offset, audio::WalkObserver* observer,
                                    bool& no_terminator);

}  // namespace kvl::vocdec
