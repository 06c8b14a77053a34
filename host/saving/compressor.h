// Compression of PCM into a wave format tag other than PCM, as the
// converter uses it: PCM is decoded straight into the compressor's free
// space, compressed in codec blocks, and the compressed bytes written. On
// Windows the Audio Compression Manager does it (acm_compressor.h); where
// the build has no codec for a tag, opening refuses it with a message that
// names the tag.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/saving/wav_layout.h"

namespace kvl::saving {

inline constexpr uint32_t kConvertBlockSize = 64000;
// The tag of plain PCM, which needs no compressor.
inline constexpr uint32_t kPcmTag = 1;

class Compressor {
 public:
  virtual ~Compressor() = default;

  // The target format record, as the "fmt " chunk holds it.
  virtual const std::vector<uint8_t>& TargetFormat() const = 0;

  // Where the next PCM goes (behind the bytes still waiting) and how much fits.
  virtual uint8_t* FreeSpace() = 0;
  virtual uint32_t FreeRoom() const = 0;
  virtual void AddPending(uint32_t bytes) = 0;
  virtual uint32_t Pending() const = 0;

  // At the end of the item: fills the waiting PCM with silence up to a
  // whole number of codec blocks. The silence is not counted in UsedPcm().
  virtual void PadTail() = 0;

  // Compresses the waiting PCM; false after reporting a codec failure
  // ("Error during compression."). Afterwards Target()/Produced() hold the
  // compressed bytes, Used() the PCM bytes consumed, UsedPcm() those of
  // them that came from the item.
  virtual bool Compress() = 0;
  virtual const uint8_t* Target() const = 0;
  virtual uint32_t Produced() const = 0;
  virtual uint32_t Used() const = 0;
  virtual uint32_t UsedPcm() const = 0;
};

// A compressor from `source` into `tag`, or null after reporting why (in
// the converter's words) with nothing left open.
std::unique_ptr<Compressor> OpenCompressor(const PcmFormat& source, uint32_t tag);

}  // namespace kvl::saving
