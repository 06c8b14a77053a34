// CLU sounds: a signed 16-bit initial predictor, then one CLU ADPCM code per
// sample, mono at 22050 Hz. Items are recognised by the extension of their
// names, not their content. The name test, decoding and the playing time.
// Platform-free.
#pragma once

#include <cstdint>

#include "plugins/audio/frame/byte_source.h"

namespace kvl::clusfxdec {

inline constexpr uint32_t kCluSampleRate = 22050;
inline constexpr uint32_t kCluHeaderSize = 2;
inline constexpr uint32_t kCluInputBufferSize = 64000;

// True when the text after the last '.' of the data string, or else of the
// name, is "CLUSFX" in any letter case.
bool IsCluSfxName(const char* data_string, const char* name);

struct CluDecodeState {
  uint16_t channels;
  uint16_t bits;
  uint16_t block_align;
  uint32_t sample_rate;
  int16_t predictor;
  uint8_t* input;  // kCluInputBufferSize bytes
};

// Reads the initial predictor at the item's start and sets the format; the
// source stays after it. False when fewer than 2 bytes can be read.
bool ReadCluPredictor(audio::ByteSource& source, int16_t& predictor);
void StartCluDecode(CluDecodeState& state, int16_t predictor, uint8_t* input);

// PCM into the buffer; 0 at the end.
uint32_t DecodeClu(CluDecodeState& state, audio::ByteSource& source, uint8_t* buffer, uint32_t size);

// Playing time of an item of `size` bytes; -1 for an item too short to
// hold the predictor.
uint32_t CluTimeMs(uint32_t size);

// Whether an item of `size` bytes can be opened at all.
inline bool IsCluItemSize(uint32_t size) { return size >= kCluHeaderSize; }

}  // namespace kvl::clusfxdec
