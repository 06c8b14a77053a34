/*
 * Recognises CLU sounds by name, reads their starting predictor and turns their one-byte codes
 * into 16-bit mono PCM at a fixed 22050 Hz. The name test looks only at the text after the last
 * '.' of the data string, then of the name. ReadCluPredictor must run first: it leaves the source
 * just past the 2-byte predictor, which StartCluDecode puts into the record. DecodeClu then feeds
 * each code through the shared byte-code loop, using the record's input buffer and updating its
 * predictor. CluTimeMs gives the playing time from the item size alone.
 */
#include "plugins/audio/clusfxdec/clu_sound.h"

#include <cctype>
#include <cstring>

#include "plugins/audio/frame/byte_codes.h"
#include "plugins/common/little_endian.h"
#include "plugins/common/mul_div.h"

namespace kvl::clusfxdec {

// DecodeByteCodes works through the record's input buffer, so the buffer the plug-in allocates
// must be exactly the size that loop expects.
static_assert(kCluInputBufferSize == audio::kByteCodeBufferSize);

namespace {

// Compares letter by letter after the last '.', ignoring case, and then requires the text to end,
// so "A.CLUSFXX" fails the final check and "A.CLUSF" stops at the '\0'. A null text or a text
// without any '.' gives false.
bool HasCluSfxExtension(const char* text) {
  const char* dot = text != nullptr ? std::strrchr(text, '.') : nullptr;
  if (dot == nullptr) return false;
  const char* wanted = "CLUSFX";
  const char* p = dot + 1;
  for (; *wanted != '\0'; ++wanted, ++p) {
    if (std::toupper(static_cast<unsigned char>(*p)) != *wanted) return false;
  }
  return *p == '\0';
}

}  // namespace

// Either text is enough; a plain file has an empty data string and is judged by its name.
bool IsCluSfxName(const char* data_string, const char* name) {
  return HasCluSfxExtension(data_string) || HasCluSfxExtension(name);
}

bool ReadCluPredictor(audio::ByteSource& source, int16_t& predictor) {
  uint8_t bytes[kCluHeaderSize];
  // Seeks to 0 whatever the source's position, and the predictor is read as a little-endian signed
  // value; a 0- or 1-byte item fails here.
  if (!source.SeekTo(0) || source.Read(bytes, sizeof bytes) != sizeof bytes) return false;
  predictor = int16_t(common::LoadLe16(bytes));
  return true;
}

void StartCluDecode(CluDecodeState& state, int16_t predictor, uint8_t* input) {
  state.channels = 1;
  state.bits = 16;
  state.block_align = 2;
  state.sample_rate = kCluSampleRate;
  state.predictor = predictor;
  state.input = input;
}

uint32_t DecodeClu(CluDecodeState& state, audio::ByteSource& source, uint8_t* buffer, uint32_t size) {
  // A record that was never started has no input buffer and yields nothing, as does a source that
  // is already used up.
  if (source.AtEnd() || state.input == nullptr) return 0;
  return audio::DecodeByteCodes(source, state.input, buffer, size,
                                [&](uint8_t code) { return audio::CluAdpcmStep(state.predictor, code); });
}

uint32_t CluTimeMs(uint32_t size) {
  if (!IsCluItemSize(size)) return common::kUnknown;
  // One code per sample, and the 2 predictor bytes are not counted: 22052 bytes give 22050 codes,
  // 22050 × 1000 / 22050 = 1000 ms.
  return common::MulDivRound(size - kCluHeaderSize, 1000, kCluSampleRate);
}

}  // namespace kvl::clusfxdec
